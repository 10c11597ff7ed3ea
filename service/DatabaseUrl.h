#pragma once
// DatabaseUrl: tells a PostgreSQL connection URL from a file path, and shows one without its
// password, for log lines and error texts.

#include <string>
#include <string_view>

namespace service {

class DatabaseUrl {
  public:
    /// True for postgresql:// and postgres:// URLs; anything else is a SQLite file path.
    static bool IsPostgres(std::string_view database);
    /// `database` with any password (in the user part or a password= parameter) shown as ***.
    static std::string Redacted(std::string_view database);
};

}  // namespace service
