#pragma once
// The open-file dialog set up from a small parameter record.

#include <QString>
#include <cstdint>

struct DlgFileRec {
  QString Filter;       // pairs of description and pattern, separated by "|"
  QString DialogTitle;
  QString FileTitle;    // out: the chosen file's name without its folder
  QString InitDir;
  QString FileName;     // the name proposed when the dialog opens
  int32_t Flags = 0;    // 0: the default set 6156 (file and path must exist, ...)
};

constexpr int32_t kDlgOpenDefaultFlags = 6156;

// The flags the dialog opens with: the record's, or the default set for 0.
int32_t DlgOpenFileFlags(const DlgFileRec& rec);
// The record's filter in the form the dialog service takes
// ("Documentos Word (*.rtf)|*.rtf" -> "Documentos Word (*.rtf) (*.rtf)").
QString DlgFilterToQt(const QString& filter);
// Shows the open-file dialog; the chosen file's full path (FileTitle gets its
// bare name), or "" when the user cancels (the record is left as it was).
QString DlgOpenFileRec(DlgFileRec& rec);
// Shows the save-file dialog starting at InitDir with FileName proposed (the
// dialog asks before replacing a file); the chosen full path (FileTitle gets
// its bare name), or "" when the user cancels.
QString DlgSaveFileRec(DlgFileRec& rec);
