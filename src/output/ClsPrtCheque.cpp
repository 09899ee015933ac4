/*
 * Starts on letter paper without Courier, then lets Clear fill in the unset offsets.
 */
#include "ClsPrtCheque.h"

ClsPrtCheque::ClsPrtCheque() {
  TipoPapel = 1;
  UseCourier = 0;
  Clear();
}

void ClsPrtCheque::Clear() {
  TabNombres = 0;
  if (AlturaCheque == 0) AlturaCheque = 4400;
  if (BordeIzqCheque == 0) BordeIzqCheque = 2930;
  if (BordeIzqChequePCont == 0) BordeIzqChequePCont = 3119;
}
