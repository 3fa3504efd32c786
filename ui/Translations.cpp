// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ui {

namespace {

// Where qt_add_translations and ui/CMakeLists.txt embed the compiled
// translations.
const QString kEmbedded = QStringLiteral(":/i18n");

// Loads catalogue_<language> for the first language of uiLanguages found in
// one of dirs (searched in order for each language) and installs it.
void installFirstMatch(QCoreApplication& app, const QStringList& uiLanguages, const QString& catalogue,
                       const QStringList& dirs)
{
    auto translator = std::make_unique<QTranslator>();
    for (const QString& name : uiLanguages) {
        const QLocale language(name);
        if (language.language() == QLocale::English)
            return; // the source texts
        for (const QString& dir : dirs) {
            // QTranslator tries the full name (el_GR), then the bare language (el).
            if (translator->load(language, catalogue, QStringLiteral("_"), dir)) {
                translator->setParent(&app);
                QCoreApplication::installTranslator(translator.release());
                return;
            }
        }
    }
}

} // namespace

void installTranslations(QCoreApplication& app, const QStringList& uiLanguages)
{
    installFirstMatch(app, uiLanguages, QStringLiteral("dmsconv"), {kEmbedded});
    installFirstMatch(app, uiLanguages, QStringLiteral("qtbase"),
                      {QLibraryInfo::path(QLibraryInfo::TranslationsPath), kEmbedded});
}

} // namespace ui
