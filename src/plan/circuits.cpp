// Circuits.
#include "plan/circuits.h"
