#include "views/customer/customers_screen.h"

CustomersScreen::CustomersScreen(const QString &title, QWidget *parent) : QWidget(parent), m_title(title) {}

CustomersScreen::~CustomersScreen() = default;
