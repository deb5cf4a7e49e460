#include "views/columns/Column.h"
