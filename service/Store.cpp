/*
 * Text that DatabaseUrl does not recognise as PostgreSQL goes to SqliteStore as a file path, so a
 * mistyped URL scheme is not rejected here.
 */
#include "service/Store.h"

#include "service/DatabaseUrl.h"
#include "service/PostgresStore.h"
#include "service/SqliteStore.h"

namespace service {

std::unique_ptr<Store> Store::Open(const std::string& database, std::string& error,
                                   const StoreOptions& options) {
    if (DatabaseUrl::IsPostgres(database))
        return PostgresStore::Open(database, error, options.connections);
    return SqliteStore::Open(database, error, options.connections);
}

}  // namespace service
