/*
 * Runs caller work inside an immediate write transaction, committing when it returns and rolling
 * back then rethrowing when it throws; writeIfStillAllowed re-checks its condition inside that
 * transaction.
 */
#include "transaction.h"

#include "connection.h"

namespace platform::db {

void inWriteTransaction(Connection *db, const std::function<void()> &work)
{
    db->StartTransactionImmediate();
    try {
        work();
        db->Commit();
    } catch (...) {
        // Rolls back only while a transaction is still open, so the rollback cannot fail on a
        // transaction that has already ended.
        if (db->InTransaction())
            db->Rollback();
        throw;
    }
}

bool writeIfStillAllowed(Connection *db, const std::function<bool()> &stillAllowed,
                         const std::function<void()> &work)
{
    bool allowed = false;
    inWriteTransaction(db, [&] {
        allowed = stillAllowed();
        if (allowed)
            work();
    });
    return allowed;
}

} // namespace platform::db
