/*
 * Holds the single definition of KendrickWork, which its header declares extern.
 */
#include "analysis/formula/kendrick_state.h"

FormulaWorkspace KendrickWork;
