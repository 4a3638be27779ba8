/*
 * Sets the default locale to French when the system language is French, else English, and for
 * French installs the toolkit's own translations.
 */
#include "views/base/localisation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace localisation {

void install(QApplication &application)
{
    const bool french = QLocale::system().language() == QLocale::French;
    QLocale::setDefault(QLocale(french ? QLocale::French : QLocale::English));
    if (!french)
        return;
    // Owned by the application; deleted again when the translation files cannot be loaded.
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::French), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        delete translator;
}

} // namespace localisation
