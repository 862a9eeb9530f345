/*
 * Defines the single shared trace look, starting from the struct's defaults.
 */
#include "analysis/workbench/display/trace_attributes.h"

TraceAttributeSet TraceAttributes;
