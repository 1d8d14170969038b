// Helpers of the project file tests: answering message boxes and the shipped project files.
#pragma once

#include "core/messagebox.h"
#include "datagen/shippeddata.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The shipped project files generated into `folder` from the descriptions under data/projects.
inline QString GenerateShippedFiles(const QString &folder)
{
    const ErrorResult r =
        GenerateShippedData(testsupport::sourcePath(QStringLiteral("data/projects")), folder);
    EXPECT_TRUE(r.ok()) << r.ErrorText.toStdString();
    return folder;
}
