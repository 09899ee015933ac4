#pragma once
// The window the start-up shows after the login until the main window FrmMain
// takes its place: its menu carries only "Usu&arios...".
class QWidget;

// The main window of the run (not shown yet); the caller owns it.
QWidget* CreateMainWindow();
