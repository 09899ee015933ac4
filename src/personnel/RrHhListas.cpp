#include "RrHhListas.h"

std::map<QString, std::vector<QString>> RrHhListas;

void InitRrHhListas() {}
