#pragma once

#include <QCoroTask>
#include <QStringList>

// `vantorelle SUBCOMMAND ...`: runs one operation of the view model over the
// user's store. Errors the view model publishes go to standard error, one
// line each, and make the exit status 1; a usage error exits with 2.
namespace CommandLine {

QCoro::Task<int> run(QStringList arguments);

QString usage();

} // namespace CommandLine
