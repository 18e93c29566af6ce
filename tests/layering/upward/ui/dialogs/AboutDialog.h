#pragma once
#include "engine/ConversionSettings.h"
#include "res/templates/DialogTemplates.h"
