/*
 * Keeps two maps in step under one mutex: Admit adds a socket and raises its key's count, and
 * Release undoes both. CloseAll sets a flag that Admit reads under the same lock, so a socket is
 * either refused or already listed when the shutdown loop runs. Sockets stay listed after that
 * until Release.
 */
#include "service/ConnectionTable.h"

#include <sys/socket.h>

namespace service {

ConnectionTable::Admission ConnectionTable::Admit(int socket, const std::string& key, bool capped) {
    std::lock_guard lock(mutex_);
    if (closing_)
        return Admission::Stopping;
    int& count = perClient_[key];
    // With a cap of 2, counts 0 and 1 pass and a third connection is refused.
    if (capped && perClientCap_ > 0 && count >= perClientCap_)
        return Admission::OverCap;
    ++count;
    sockets_[socket] = key;
    return Admission::Admitted;
}

void ConnectionTable::Release(int socket) {
    std::lock_guard lock(mutex_);
    const auto it = sockets_.find(socket);
    if (it == sockets_.end())
        return;
    const auto client = perClient_.find(it->second);
    if (client != perClient_.end() && --client->second <= 0)
        perClient_.erase(client);
    sockets_.erase(it);
}

void ConnectionTable::CloseAll() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    for (const auto& [socket, key] : sockets_)
        ::shutdown(socket, SHUT_RDWR);
}

bool ConnectionTable::Closing() const {
    std::lock_guard lock(mutex_);
    return closing_;
}

std::size_t ConnectionTable::Open() const {
    std::lock_guard lock(mutex_);
    return sockets_.size();
}

}  // namespace service
