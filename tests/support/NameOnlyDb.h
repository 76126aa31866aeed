// The property database of a test's stand-in class that keeps nothing but its name: built on
// first use under the database name given, as a class definition's `db`, for example
// `{"TestGround", NameOnlyDb<Ground, "TestGround">, WorldMake<Ground>, nullptr}`.
#pragma once

#include "engine/PropDb.h"

#include <algorithm>
#include <cstddef>

// A database name as a template argument.
template <size_t N>
struct DbName {
    constexpr DbName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    char chars[N];
};

template <class T, DbName dbName>
PropDb* NameOnlyDb() {
    static PropDb s_db;
    if (!s_db.first) {
        PropDbSetName(&s_db, dbName.chars);
        PropDbAddStringBlank(&s_db, "name", PROP_OFFSET(T, name), 32);
    }
    return &s_db;
}
