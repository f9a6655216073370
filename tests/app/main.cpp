/*
 * Test entry point; the app tests get a QCoreApplication instance.
 */
#include "TestMain.h"

#include <QCoreApplication>

QEL_TEST_MAIN(QCoreApplication)
