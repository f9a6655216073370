/*
 * Test entry point; the CLI tests get a QGuiApplication instance.
 */
#include "TestMain.h"

#include <QGuiApplication>

QEL_TEST_MAIN(QGuiApplication)
