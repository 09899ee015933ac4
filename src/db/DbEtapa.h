#pragma once
// The stage of a connection's open transaction, as a number: a new one at
// each BeginTrans and at each rollback to a savepoint (which gives back the
// row locks taken since it). What a reader learnt inside the transaction
// under a lock (a month found open, its row read FOR SHARE) holds while the
// connection is in a transaction at the same stage. Numbers are never
// reused, whichever the connection.
#include <cstdint>

class DbConnection;

uint64_t DbEtapaTrans(const DbConnection* conn);
void DbNuevaEtapaTrans(const DbConnection* conn);
