#pragma once

#include "model/AppSet.h"

#include <QCoroTask>

class TrovendaleViewModel;

// Launches the applications of one set, one after another.
class SetLaunchSequence {
public:
    explicit SetLaunchSequence(TrovendaleViewModel& viewModel);
    QCoro::Task<> run(AppSet set);

private:
    TrovendaleViewModel& m_viewModel;
};
