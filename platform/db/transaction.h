#pragma once
// Writes under the database's write lock (BEGIN IMMEDIATE), so that two copies of a program
// cannot both do what only one may: a condition asked before a question to the user is asked
// again under the lock, and the work runs only while it still holds.

#include <functional>

namespace platform::db {

class Connection;

// Runs work inside a write transaction: committed when it returns, rolled back (and the error
// passed on) when it throws.
void inWriteTransaction(Connection *db, const std::function<void()> &work);

// Asks stillAllowed again inside a write transaction and runs work there only when it holds;
// returns whether the work ran. Nothing is written when it does not.
bool writeIfStillAllowed(Connection *db, const std::function<bool()> &stillAllowed,
                         const std::function<void()> &work);

} // namespace platform::db
