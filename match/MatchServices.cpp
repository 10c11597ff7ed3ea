/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "match/MatchServices.h"

MatchServices& MatchServices::Get() {
    static MatchServices services;
    return services;
}
