/*
 * Builds the page shown once a user is signed in: a white background, an indigo app bar titled
 * "Ourlette", and below it a centred, wrapping line saying the user is connected.
 */
#include "views/master_app.h"

#include "views/theme.h"
#include "views/widgets/app_bar.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MasterAppScreen::MasterAppScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"masterAppScreen"_s);
    // Without auto-fill the Window colour set just below would not be painted.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, colours::white);
    setPalette(page);

    auto *bar = new AppBar(u"Ourlette"_s, this);
    bar->setColours(colours::indigo, colours::white);

    auto *signedIn = new QLabel(u"Vous êtes connecté."_s, this);
    signedIn->setObjectName(u"signedInLabel"_s);
    signedIn->setAlignment(Qt::AlignCenter);
    signedIn->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    // Stretch 1 hands the label all the height left under the bar.
    column->addWidget(signedIn, 1);
}
