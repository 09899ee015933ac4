/*
 * Defines the per-thread error state, so each thread reads and sets its own Err.
 */
#include "Err.h"
thread_local ErrObject Err;
