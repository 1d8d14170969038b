// Helpers of the project document tests: a save-and-open round trip.
#pragma once

#include "platform/engine/document.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Saves the document into a temporary folder and opens the file into a new document.
inline std::unique_ptr<engine::Document> SaveAndOpen(engine::Document &document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.vdf"));
    EXPECT_TRUE(document.Save(path).ok());
    auto reopened = std::make_unique<engine::Document>();
    const ErrorResult result = reopened->Open(path);
    EXPECT_TRUE(result.ok()) << result.ErrorText.toStdString();
    return reopened;
}
