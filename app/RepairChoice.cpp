#include "app/RepairChoice.h"

namespace {

bool chosenRepair = false;

}  // namespace

void ChooseRepair(bool repair) {
  chosenRepair = repair;
}

bool RepairChosen() {
  return chosenRepair;
}
