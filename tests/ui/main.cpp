/*
 * Runs every registered UI test class under one QApplication.
 */
#include "TestMain.h"

#include <QApplication>

QEL_TEST_MAIN(QApplication)
