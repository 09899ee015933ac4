#pragma once
// The runtime error state of the calling code: a number, a description and the
// operating-system error code of the last system call. Routines that catch a
// failure set it, show it with MsgErrorVB and log it with WriteLogMes.

#include <QString>

struct ErrObject {
  long Number = 0;
  QString Description;
  long LastDllError = 0;
  QString Source;

  void Clear() { Number = 0; Description.clear(); LastDllError = 0; Source.clear(); }
  void Set(long number, const QString& description, long lastDllError = 0) {
    Number = number; Description = description; LastDllError = lastDllError;
  }
};

extern thread_local ErrObject Err;
