#pragma once
// Unprivileged: file permissions only bind a process without root's override, so tests of folders and
// files that cannot be written run their checks in a child process that first gives up root (when it
// has it) for the "nobody" account.

#include <grp.h>
#include <unistd.h>

namespace testsupport {

constexpr uid_t kNobody = 65534;

/// True when the process now runs without root (it may never have had it); call only in a child.
inline bool DropRoot() {
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && geteuid() != 0;
}

}  // namespace testsupport
