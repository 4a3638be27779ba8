#include "views/commande/commandes.h"

CommandesScreen::CommandesScreen(const QString &title, QWidget *parent) : QWidget(parent), m_title(title) {}

CommandesScreen::~CommandesScreen() = default;
