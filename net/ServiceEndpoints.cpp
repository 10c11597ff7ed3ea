/*
 * Holds one shared, writable instance, created empty on first use.
 */
#include "net/ServiceEndpoints.h"

ServiceEndpoints& ServiceEndpoints::Current() {
    static ServiceEndpoints endpoints;
    return endpoints;
}
