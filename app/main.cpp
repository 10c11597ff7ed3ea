#include <cstdio>

int main() {
    std::puts("ringblade");
    return 0;
}
