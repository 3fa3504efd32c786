// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QCoreApplication;

namespace ui {

// Installs on app the translations for the first of the user's languages
// (most preferred first, as QLocale::uiLanguages() gives them) that has one:
//
// - the window's own spoken texts (accessible names and descriptions),
//   embedded in the program;
// - Qt's own texts (the text boxes' context menu, the names of accessible
//   actions), from Qt's installed qtbase_<language> when there is one, else
//   from the program's own, embedded, for languages Qt's installation lacks
//   (Greek).
//
// English is the source language of both: an English preference before any
// translated language keeps the source texts. The visible captions are not
// translated in any language. The translators are children of app.
void installTranslations(QCoreApplication& app, const QStringList& uiLanguages);

} // namespace ui
