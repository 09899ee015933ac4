#pragma once
// Fixed value lists of the personnel-record forms, filled once at start-up
// (SisIni). Their contents come with the personnel-records subsystem; until
// then the filler leaves them empty.
#include <QString>
#include <map>
#include <vector>

// List name -> entries indexed by the stored code (index 0 empty).
extern std::map<QString, std::vector<QString>> RrHhListas;

void InitRrHhListas();
