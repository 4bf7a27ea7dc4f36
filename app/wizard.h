#pragma once
// The wizard front end: program start, the step windows and the moves
// between them.

#include "app/Assist1.h"
#include "app/Assist2.h"
#include "app/Assist3.h"
#include "app/Assist4.h"
#include "app/Assist5.h"
#include "app/ProgramEnd.h"
#include "app/SpinEdit.h"
#include "app/StepWindow.h"
#include "app/Wizard.h"
#include "app/WizardFont.h"
