// Takes the screenshots of the documentation: starts the application as its entry point does, signs in through
// the sign-in screen, goes from screen to screen by clicking the real widgets and, once each screen shows its data,
// reads the window back from the display server into a PNG file.
//
// Usage: ourlette_screenshots [--server URL] [--username NAME] [--password WORD] [--timeout S] FOLDER

#include "providers/order_provider.h"
#include "providers/user_provider.h"
#include "services/api_core.h"
#include "views/auth/login.h"
#include "views/commande/add_commande.h"
#include "views/commande/order_sheet_document.h"
#include "views/customer/add_customer_screen.h"
#include "views/customer/customer_infos_screen.h"
#include "views/employee/employee_infos_screen.h"
#include "views/employee/employee_list_model.h"
#include "views/employee/employees_screen.h"
#include "views/finance/add_transaction_screen.h"
#include "views/finance/finances_screen.h"
#include "views/home/catalogue/catalogue_model_details.h"
#include "views/home/catalogue/catalogues.h"
#include "views/home/catalogue/models_catalogue.h"
#include "views/home/catalogue/network_picture.h"
#include "views/home/change_password.h"
#include "views/home/compte.h"
#include "views/home/dashboard_blocks.h"
#include "views/shell/master_app.h"
#include "views/shell/my_app.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/navigator.h"
#include "views/widgets/page_carousel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A fixed size, so every screenshot has the same dimensions.
constexpr QSize windowSize(1280, 800);
// Time left to animations, pictures and the last paints once a screen shows its data.
constexpr int settleMilliseconds = 1200;

// Diagnostics go to stderr with the tool's prefix; stdout carries only the list of written files.
void say(const QString &text)
{
    std::fprintf(stderr, "ourlette_screenshots : %s\n", qPrintable(text));
}

// Session walks the screens in one fixed order on the window it was given, writing each shot into
// the folder; every wait is bounded by the same timeout, in milliseconds. Each step returns false
// after printing why, and the first false ends the run.
class Session
{
public:
    Session(MyApp &window, QDir folder, int timeoutMilliseconds)
        : m_window(window), m_folder(std::move(folder)), m_timeout(timeoutMilliseconds)
    {
    }

    // The && chain stops at the first failing step. The order matters because each step starts
    // from the page the previous one left: shootCustomerFile leaves the customer file open for
    // shootProfileSheet, which pops back to the list, and shootPasswordChange starts from the
    // account page of shootAccount.
    bool run(const QString &username, const QString &password)
    {
        // Until the window is exposed, grabbing it could read back nothing.
        if (!QTest::qWaitForWindowExposed(&m_window, m_timeout)) {
            say(u"la fenêtre ne s'est pas affichée sur l'écran."_s);
            return false;
        }
        // The splash screen decides between the sign-in screen (no stored token) and the frame.
        if (!waitFor(u"l'écran de connexion"_s, [this] {
                QWidget *page = m_window.navigator()->currentPage();
                return qobject_cast<LoginScreen *>(page) || qobject_cast<MasterAppScreen *>(page);
            }))
            return false;
        // When a token is stored the frame comes up directly, so both the sign-in and the
        // connexion.png shot are skipped.
        if (auto *login = qobject_cast<LoginScreen *>(m_window.navigator()->currentPage())) {
            if (!shoot(u"connexion.png"_s) || !signIn(login, username, password))
                return false;
        }
        return shootDashboard() && shootCustomers() && shootCustomerEntry() && shootCustomerFile()
            && shootProfileSheet() && shootOrders() && shootOrderEntry() && writeOrderSheet() && shootProducts()
            && shootAccount() && shootPasswordChange() && shootEmployeeFile() && shootManualEntry() && shootCatalogues()
            && shootModels() && shootModelFile() && shootPurchaseEntry() && shootReport();
    }

private:
    // QTest::qWaitFor keeps processing events while it polls, so the screens keep loading during
    // the wait. The timeout is reported in whole seconds: 30000 ms prints 30.
    bool waitFor(const QString &what, const std::function<bool()> &shown)
    {
        if (QTest::qWaitFor(shown, m_timeout))
            return true;
        say(what + u" ne s'est pas affiché en %1 s."_s.arg(m_timeout / 1000));
        return false;
    }

    // Searches the whole window by object name and returns the first match, which may sit on a
    // hidden page; that is why callers also check visibility.
    template<typename T>
    T *child(const QString &name) const
    {
        return m_window.findChild<T *>(name);
    }

    // A hidden button is refused, because findChild may return one from a page that is not on
    // screen; the click lands in the button's centre.
    bool click(const QString &buttonName)
    {
        auto *button = child<QAbstractButton>(buttonName);
        if (!button || !button->isVisible()) {
            say(u"le bouton « %1 » est introuvable."_s.arg(buttonName));
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Types both fields as a user would and presses the sign-in button, then reports what the
    // screen showed if the frame never came.
    bool signIn(LoginScreen *login, const QString &username, const QString &password)
    {
        auto *user = login->findChild<QLineEdit *>(u"usernameLineEdit"_s);
        auto *secret = login->findChild<QLineEdit *>(u"passwordLineEdit"_s);
        if (!user || !secret) {
            say(u"les champs de l'écran de connexion sont introuvables."_s);
            return false;
        }
        // Each field is given focus before its keys are sent.
        user->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(user, username);
        secret->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(secret, password);
        // The sign-in screen is destroyed once the frame replaces it; the QPointer turns null then
        // instead of dangling.
        const QPointer<LoginScreen> screen(login);
        if (!click(u"loginPushButton"_s))
            return false;
        // Until the frame replaces the sign-in screen, or the screen gives up and is ready again.
        const auto signedIn
            = [this] { return qobject_cast<MasterAppScreen *>(m_window.navigator()->currentPage()) != nullptr; };
        // The wait ends on success, on the screen being gone, or on the screen no longer being
        // busy after a refusal.
        if (!QTest::qWaitFor([&] { return signedIn() || !screen || !screen->isBusy(); }, m_timeout)) {
            say(u"la connexion de « %1 » n'a pas abouti en %2 s."_s.arg(username).arg(m_timeout / 1000));
            return false;
        }
        // The frame may replace the screen just after its busy state ends, so one more second is
        // allowed before the attempt counts as refused.
        if (QTest::qWaitFor(signedIn, 1000))
            return true;
        QString shownError;
        // What the screen told the user: the texts under the fields and the passing message.
        for (const QLabel *label : m_window.findChildren<QLabel *>()) {
            // Only visible labels count, so the error texts of fields that showed nothing are left
            // out.
            const QString name = label->objectName();
            if (label->isVisible()
                && (name == u"usernameErrorLabel"_s || name == u"passwordErrorLabel"_s
                    || name == u"snackBarTextLabel"_s))
                shownError += u" "_s + label->text();
        }
        say(u"la connexion de « %1 » n'a pas abouti.%2"_s.arg(username, shownError));
        return false;
    }

    // The dashboard counts as loaded only when the user is no longer loading and the sum of its
    // KPI values is above zero; an account whose figures are all zero never passes and times out.
    bool dashboardShown() const
    {
        const auto *dashboard = m_window.findChild<DashboardView *>();
        if (!dashboard || !dashboard->isVisible() || userProvider().state().isLoading())
            return false;
        int counted = 0;
        for (const DashboardKpi &kpi : dashboard->content().kpis)
            counted += kpi.value;
        return counted > 0;
    }

    // A list counts as shown when it is visible and its model has at least one row.
    bool listShown(const QString &name) const
    {
        const auto *list = child<QListView>(name);
        return list && list->isVisible() && list->model() && list->model()->rowCount() > 0;
    }

    bool shootDashboard()
    {
        return waitFor(u"le tableau de bord et ses chiffres"_s, [this] { return dashboardShown(); })
            && shoot(u"dashboard.png"_s);
    }

    bool shootCustomers()
    {
        return click(u"customersTabToolButton"_s)
            && waitFor(u"la liste des clients"_s, [this] { return listShown(u"customersListView"_s); })
            && shoot(u"clients.png"_s);
    }

    bool shootOrders()
    {
        return click(u"ordersTabToolButton"_s)
            && waitFor(u"la liste des commandes"_s, [this] { return listShown(u"ordersListView"_s); })
            && shoot(u"commandes.png"_s);
    }

    // The product list, from the dashboard's drawer; back to the dashboard afterwards.
    bool shootProducts()
    {
        // Path to the products: home tab, dashboard loaded, the menu, then the drawer entry once
        // it is visible.
        if (!click(u"homeTabToolButton"_s)
            || !waitFor(u"le tableau de bord et ses chiffres"_s, [this] { return dashboardShown(); })
            || !click(u"menuToolButton"_s)
            || !waitFor(u"le menu"_s,
                        [this] {
                            const auto *entry = child<QAbstractButton>(u"productsDrawerButton"_s);
                            return entry && entry->isVisible();
                        })
            || !click(u"productsDrawerButton"_s))
            return false;
        if (!waitFor(u"la liste des produits"_s, [this] { return listShown(u"productsGridView"_s); })
            || !shoot(u"produits.png"_s))
            return false;
        // The back button is looked for on the current page only, since other pages on the stack
        // may have one with the same name.
        auto *back = m_window.navigator()->currentPage()->findChild<QAbstractButton *>(u"backToolButton"_s);
        if (!back)
            return false;
        QTest::mouseClick(back, Qt::LeftButton);
        return true;
    }

    // The new-order tab is shown once its entry screen is visible.
    bool shootOrderEntry()
    {
        return click(u"newOrderTabToolButton"_s)
            && waitFor(u"la nouvelle commande"_s,
                       [this] {
                           const auto *entry = m_window.findChild<AddCommandeScreen *>();
                           return entry && entry->isVisible();
                       })
            && shoot(u"nouvelle_commande.png"_s);
    }

    // The sheet of the first order of the list, as "Enregistrer le PDF" writes it: the script turns its page into a
    // picture.
    bool writeOrderSheet()
    {
        // The orders come from the provider's cached state, filled when shootOrders showed the
        // order list.
        const QList<Order> *orders = orderProvider().state().value();
        if (!orders || orders->isEmpty()) {
            say(u"aucune commande pour la fiche de commande."_s);
            return false;
        }
        // QCoro::waitFor runs the event loop until the collection coroutine has finished, so the
        // content is complete before the PDF is made.
        const order_sheet::Content content = QCoro::waitFor(order_sheet::collect(orders->first()));
        QFile file(m_folder.filePath(u"fiche_commande.pdf"_s));
        const QByteArray bytes = order_sheet::toPdf(content);
        // A short write counts as a failure, just as a file that cannot be opened does.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            say(u"impossible d'écrire la fiche de commande."_s);
            return false;
        }
        return true;
    }

    // Home first, because the account avatar belongs to the dashboard.
    bool shootAccount()
    {
        if (!click(u"homeTabToolButton"_s)
            || !waitFor(u"le tableau de bord et ses chiffres"_s, [this] { return dashboardShown(); })
            || !click(u"accountAvatarButton"_s))
            return false;
        return waitFor(u"l'écran « Mon Compte »"_s,
                       [this] {
                           // Until the name label has text, the page is on screen but its data is
                           // not.
                           if (!qobject_cast<CompteScreen *>(m_window.navigator()->currentPage()))
                               return false;
                           const auto *name = child<QLabel>(u"nameValueLabel"_s);
                           return name && name->isVisible() && !name->text().isEmpty();
                       })
            && shoot(u"compte.png"_s);
    }

    // The form is popped whether or not the shot succeeded, so the customer list is back for
    // shootCustomerFile.
    bool shootCustomerEntry()
    {
        if (!click(u"newCustomerPushButton"_s))
            return false;
        const bool shot
            = waitFor(u"le formulaire « Ajouter un client »"_s,
                      [this] { return qobject_cast<AddCustomerScreen *>(m_window.navigator()->currentPage()); })
            && shoot(u"nouveau_client.png"_s);
        m_window.navigator()->pop();
        return shot;
    }

    // The file of the first customer of the list; it stays open for the profile sheet.
    bool shootCustomerFile()
    {
        // An empty list is reported here, since the next step would otherwise click nothing.
        auto *list = child<QListView>(u"customersListView"_s);
        if (!list || !list->model() || list->model()->rowCount() == 0) {
            say(u"la liste des clients est vide."_s);
            return false;
        }
        const QModelIndex first = list->model()->index(0, 0);
        // The click is sent to the viewport, at the centre of the first row in viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        return waitFor(u"la fiche client"_s,
                       [this] {
                           auto *file = qobject_cast<CustomerInfosScreen *>(m_window.navigator()->currentPage());
                           const auto *name = file ? file->findChild<QLabel *>(u"customerNameLabel"_s) : nullptr;
                           // The name label shows "-" until the customer is loaded.
                           return name && name->isVisible() && name->text() != u"-"_s;
                       })
            && shoot(u"fiche_client.png"_s);
    }

    // The profile sheet over the customer file, then back to the customer list.
    bool shootProfileSheet()
    {
        // Relies on the customer file left open by shootCustomerFile.
        auto *file = qobject_cast<CustomerInfosScreen *>(m_window.navigator()->currentPage());
        auto *add = file ? file->findChild<QAbstractButton *>(u"addProfilePushButton"_s) : nullptr;
        if (!add) {
            say(u"le bouton « Ajouter un profil » est introuvable."_s);
            return false;
        }
        QTest::mouseClick(add, Qt::LeftButton);
        const bool shot = waitFor(u"la fiche « Ajouter un profile »"_s,
                                  [] { return BottomSheet::current() && BottomSheet::current()->isVisible(); })
            && shoot(u"profil.png"_s);
        // The sheet is dismissed before the file is popped; a sheet left open would show again
        // over the list.
        if (BottomSheet *sheet = BottomSheet::current())
            sheet->dismiss();
        m_window.navigator()->pop();
        return shot;
    }

    // Closes every page pushed over the frame and shows its home tab.
    bool backToHome()
    {
        // Depth 1 means only the frame is left.
        while (m_window.navigator()->depth() > 1)
            m_window.navigator()->pop();
        // A sheet that opened a screen stays open beneath it and shows again when that screen is closed.
        for (BottomSheet *sheet : m_window.findChildren<BottomSheet *>()) {
            if (sheet->isVisible())
                sheet->dismiss();
        }
        // Once the frame is current, the home tab is pressed.
        return waitFor(u"le cadre de l'application"_s,
                       [this] { return qobject_cast<MasterAppScreen *>(m_window.navigator()->currentPage()); })
            && click(u"homeTabToolButton"_s);
    }

    bool shootPasswordChange()
    {
        // Starts from the account page left by shootAccount.
        const bool shot = click(u"changePasswordPushButton"_s)
            && waitFor(u"l'écran « Changer le mot de passe »"_s,
                       [this] { return qobject_cast<ChangePasswordScreen *>(m_window.navigator()->currentPage()); })
            && shoot(u"mot_de_passe.png"_s);
        // Back to the account page, which the next shot leaves.
        m_window.navigator()->pop();
        // The file is popped even after a failed shot.
        return shot;
    }

    // The purchase entry from the entry sheet of the "Finances" tab, with two products picked.
    bool shootPurchaseEntry()
    {
        // Starts from the frame with no page or sheet over it.
        backToHome();
        if (!click(u"financesTabToolButton"_s) || !waitFor(u"l'onglet Finances"_s, [this] {
                return child<QAbstractButton>(u"addToolButton"_s)
                    && child<QAbstractButton>(u"addToolButton"_s)->isVisible();
            }))
            return false;
        // Every period's transactions, then back to the day's.
        if (!click(u"showAllPushButton"_s)
            || !waitFor(u"toutes les transactions"_s, [this] { return listShown(u"transactionsListView"_s); })
            || !shoot(u"finances.png"_s) || !click(u"showAllPushButton"_s))
            return false;
        // The entry sheet opens from the add button; the purchase option is pressed once it is
        // visible.
        if (!click(u"addToolButton"_s)
            || !waitFor(u"les choix de saisie"_s,
                        [this] {
                            const auto *option = child<QAbstractButton>(u"purchaseOptionPushButton"_s);
                            return option && option->isVisible();
                        })
            || !click(u"purchaseOptionPushButton"_s))
            return false;
        if (!waitFor(u"les produits de l'achat"_s, [this] { return listShown(u"productsListView"_s); }))
            return false;
        auto *products = child<QListView>(u"productsListView"_s);
        // Rows 0, 0 and 2 are clicked. std::min clamps each row to the last one, so a list of two
        // products gives rows 0, 0 and 1.
        for (int row : {0, 0, 2}) {
            const QModelIndex index = products->model()->index(std::min(row, products->model()->rowCount() - 1), 0);
            QTest::mouseClick(products->viewport(), Qt::LeftButton, {}, products->visualRect(index).center());
        }
        return shoot(u"achat.png"_s);
    }

    // The activity report once its download succeeded.
    bool shootReport()
    {
        // Popping the purchase entry returns to the Finances tab.
        m_window.navigator()->pop();
        if (!waitFor(u"l'onglet Finances"_s, [this] {
                const auto *report = child<QAbstractButton>(u"activityReportToolButton"_s);
                return report && report->isVisible();
            }))
            return false;
        auto *finances = m_window.findChild<FinancesScreen *>();
        // The entry sheet stays open under the purchase entry; it is dismissed so it does not
        // cover the report button.
        if (finances && finances->entrySheet())
            finances->entrySheet()->dismiss();
        // The screen pointer is captured by value; no Finances screen, or no sheet, counts as
        // closed.
        if (!waitFor(u"l'onglet Finances sans ses choix"_s, [finances] {
                return !finances || !finances->entrySheet() || !finances->entrySheet()->isVisible();
            }))
            return false;
        if (!click(u"activityReportToolButton"_s)
            || !waitFor(u"le bilan d'activité"_s,
                        [this] {
                            const auto *generate = child<QAbstractButton>(u"generatePushButton"_s);
                            return generate && generate->isVisible();
                        })
            || !click(u"generatePushButton"_s))
            return false;
        // The shot waits for the success card, which appears only once the report's download has
        // succeeded.
        return waitFor(u"le rapport téléchargé"_s,
                       [this] {
                           const auto *card = child<QWidget>(u"successCard"_s);
                           return card && card->isVisible();
                       })
            && shoot(u"bilan.png"_s);
    }

    // ---- the model catalogue: opened from the home screen's drawer

    bool shootCatalogues()
    {
        // The home tab's press takes effect once the event loop turns: its page shows its menu button then.
        if (!backToHome() || !waitFor(u"le bouton du menu"_s, [this] { return buttonShown(u"menuToolButton"_s); })
            || !click(u"menuToolButton"_s)
            || !waitFor(u"le menu"_s,
                        [this] {
                            // The drawer entry appears after the menu has opened.
                            auto *entry = child<QAbstractButton>(u"catalogueDrawerButton"_s);
                            return entry && entry->isVisible();
                        })
            || !click(u"catalogueDrawerButton"_s))
            return false;
        return waitFor(u"la liste des catalogues"_s,
                       [this] {
                           // The list counts as shown once the first catalogue card is visible.
                           auto *screen = qobject_cast<CataloguesScreen *>(m_window.navigator()->currentPage());
                           if (!screen)
                               return false;
                           const QList<QAbstractButton *> rows
                               = screen->findChildren<QAbstractButton *>(u"catalogueCardButton"_s);
                           return !rows.isEmpty() && rows.constFirst()->isVisible();
                       })
            && shoot(u"catalogues.png"_s);
    }

    bool shootModels()
    {
        // Relies on shootCatalogues having left the catalogue list current with at least one card.
        auto *screen = qobject_cast<CataloguesScreen *>(m_window.navigator()->currentPage());
        const QList<QAbstractButton *> rows = screen->findChildren<QAbstractButton *>(u"catalogueCardButton"_s);
        QTest::mouseClick(rows.constFirst(), Qt::LeftButton);
        return waitFor(u"la grille des modèles et leurs images"_s,
                       [this] {
                           auto *models = qobject_cast<ModelsCatalogueScreen *>(m_window.navigator()->currentPage());
                           if (!models || !models->grid() || !models->grid()->isVisible()
                               || models->grid()->model()->rowCount() == 0)
                               return false;
                           // The first card has its cover.
                           const auto *grid = static_cast<const ModelGridModel *>(models->grid()->model());
                           // Only the first card's cover is waited for.
                           const CatalogueModel &first = grid->modelAt(0);
                           // A model without images has no cover to wait for.
                           if (!first.images || first.images->isEmpty())
                               return true;
                           // An image with no usable address counts as ready; otherwise the wait
                           // ends when the cache has written its file.
                           const auto address
                               = api::pictureAddress(first.images->constFirst().mediaUrl.value_or(QString()));
                           // Its disk copy is written once it has been shown.
                           return !address || QFile::exists(PictureCache::shared().fileFor(*address));
                       })
            && shoot(u"modeles.png"_s);
    }

    bool shootModelFile()
    {
        // Relies on shootModels having left the model grid current.
        auto *models = qobject_cast<ModelsCatalogueScreen *>(m_window.navigator()->currentPage());
        QListView *grid = models->grid();
        // The first card's centre, in viewport coordinates.
        const QRect first = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
        return waitFor(u"la fiche du modèle"_s,
                       [this] {
                           auto *file
                               = qobject_cast<CatalogueModelDetailsScreen *>(m_window.navigator()->currentPage());
                           // The carousel's first page must exist before its picture can be looked
                           // for.
                           if (!file || !file->carousel() || !file->carousel()->pageAt(0))
                               return false;
                           auto *picture = file->carousel()->pageAt(0)->findChild<NetworkPictureView *>();
                           // The shot waits until the first picture has actually been shown, not
                           // merely requested.
                           return picture && picture->status() == NetworkPictureView::Status::Shown;
                       })
            && shoot(u"modele.png"_s);
    }

    // Used as a wait predicate for buttons that appear after an animation or a page change.
    bool buttonShown(const QString &name) const
    {
        const auto *button = child<QAbstractButton>(name);
        return button && button->isVisible();
    }

    // Clicks the first row of the list named `listName` that `wanted` accepts, in the middle of its card.
    bool clickRow(const QString &listName, const std::function<bool(const QModelIndex &)> &wanted)
    {
        // The condition also stops on a missing list, which then falls to the message below.
        auto *list = child<QListView>(listName);
        for (int row = 0; list && row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (!wanted(index))
                continue;
            // A row below the fold has no valid rectangle until the scroll has been laid out,
            // hence the wait before the click.
            list->scrollTo(index);
            if (!waitFor(u"la ligne à toucher"_s, [&] { return list->visualRect(index).isValid(); }))
                return false;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return true;
        }
        say(u"aucune ligne de « %1 » ne convient."_s.arg(listName));
        return false;
    }

    // From the dashboard's drawer to the staff list, then the file of an employee with a payment still pending.
    bool shootEmployeeFile()
    {
        // Path to the staff list: back home, dashboard loaded, the menu, then the drawer entry.
        if (!backToHome() || !waitFor(u"le tableau de bord"_s, [this] { return dashboardShown(); })
            || !click(u"menuToolButton"_s)
            || !waitFor(u"le menu"_s, [this] { return buttonShown(u"employeesDrawerButton"_s); })
            || !click(u"employeesDrawerButton"_s)
            || !waitFor(u"la liste des employés"_s, [this] { return listShown(u"employeesListView"_s); })
            || !shoot(u"employes.png"_s))
            return false;
        auto *screen = qobject_cast<EmployeesScreen *>(m_window.navigator()->currentPage());
        // The first employee whose card has pending entries is opened.
        if (!screen || !clickRow(u"employeesListView"_s, [screen](const QModelIndex &index) {
                return !screen->model()->cardAt(index.row()).pending.isEmpty();
            }))
            return false;
        return waitFor(u"la fiche de l'employé"_s,
                       [this] {
                           // The name label shows "-" until the employee is loaded.
                           const auto *file = qobject_cast<EmployeeInfosScreen *>(m_window.navigator()->currentPage());
                           const auto *name = file ? file->findChild<QLabel *>(u"employeeNameLabel"_s) : nullptr;
                           return name && name->isVisible() && name->text() != u"-"_s;
                       })
            && shoot(u"fiche-employe.png"_s);
    }

    // A salary payment from the transactions tab's entry sheet, its employee picked in the staff list.
    bool shootManualEntry()
    {
        // The salary option is in the same entry sheet as the purchase option.
        if (!backToHome() || !click(u"financesTabToolButton"_s) || !click(u"addToolButton"_s)
            || !waitFor(u"le choix de transaction"_s, [this] { return buttonShown(u"salaryOptionPushButton"_s); })
            || !click(u"salaryOptionPushButton"_s))
            return false;
        auto *entry = qobject_cast<AddTransactionScreen *>(m_window.navigator()->currentPage());
        auto *employee = entry ? entry->findChild<QLineEdit *>(u"employeeLineEdit"_s) : nullptr;
        if (!employee) {
            say(u"l'écran « Payer un salaire » ne s'est pas affiché."_s);
            return false;
        }
        // Clicking the employee field opens the staff list to choose from.
        QTest::mouseClick(employee, Qt::LeftButton);
        if (!waitFor(u"le choix de l'employé"_s, [this] { return listShown(u"employeesListView"_s); })
            || !clickRow(u"employeesListView"_s, [](const QModelIndex &) { return true; }))
            return false;
        // A non-zero related id means the employee was recorded on the entry.
        return waitFor(u"l'employé choisi"_s,
                       [entry, employee] { return entry->relatedId() != 0 && employee->isVisible(); })
            && shoot(u"saisie-manuelle.png"_s);
    }

    // The window as the display server shows it.
    bool shoot(const QString &fileName)
    {
        // A passing message (the greeting after the sign-in) would hide the bottom of the screen.
        if (!waitFor(u"l'écran sans message par-dessus"_s, [this] {
                // Passing messages are found by their object name.
                const QList<QWidget *> messages = m_window.findChildren<QWidget *>(u"snackBar"_s);
                return std::none_of(messages.cbegin(), messages.cend(), [](QWidget *m) { return m->isVisible(); });
            }))
            return false;
        // Time for animations, pictures and the last paints, then a forced repaint and an event
        // pass to flush them.
        QTest::qWait(settleMilliseconds);
        m_window.repaint();
        QCoreApplication::processEvents();
        QScreen *screen = m_window.screen();
        // The pixels are read back from the display server by window id; with no screen the pixmap
        // stays null and the shot is refused.
        const QPixmap picture = screen ? screen->grabWindow(m_window.winId()) : QPixmap();
        const QImage image = picture.toImage();
        // A null image, or one of a single colour, means nothing was read back.
        if (image.isNull() || isPlain(image)) {
            say(u"la capture de « %1 » est vide."_s.arg(fileName));
            return false;
        }
        const QString path = m_folder.filePath(fileName);
        if (!image.save(path, "PNG")) {
            say(u"impossible d'écrire « %1 »."_s.arg(path));
            return false;
        }
        // One line per file, with its path and size, flushed at once so a script reading stdout
        // sees it immediately.
        std::printf("%s (%dx%d)\n", qPrintable(path), image.width(), image.height());
        std::fflush(stdout);
        return true;
    }

    // A picture of one colour only: the window was not read back.
    static bool isPlain(const QImage &image)
    {
        // Every fourth pixel in both directions is compared with the top-left one: 1280×800 gives
        // 320×200 = 64000 samples, and the first that differs proves the picture is not plain.
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) {
                if (image.pixel(x, y) != first)
                    return false;
            }
        }
        return true;
    }

    MyApp &m_window;
    QDir m_folder;
    // The timeout is in milliseconds, converted from the seconds given on the command line.
    int m_timeout;
};

} // namespace

// Exits with 2 for bad arguments, 1 when the folder cannot be made or any shot fails, and 0 when
// every shot was written.
int main(int argc, char *argv[])
{
    // The same set-up as the application's entry point.
    QApplication application(argc, argv);
    // Applies the same application set-up as the entry point, so the screens look as they do in
    // the application.
    MyApp::prepareApplication(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Captures d'écran de l'application, dans une vraie fenêtre."_s);
    parser.addHelpOption();
    // Without --server, the server chosen at build time is kept.
    const QCommandLineOption serverOption(u"server"_s, u"Adresse du serveur (celle de la compilation par défaut)."_s,
                                          u"url"_s);
    const QCommandLineOption userOption(u"username"_s, u"Nom d'utilisateur (demo par défaut)."_s, u"name"_s, u"demo"_s);
    const QCommandLineOption passwordOption(u"password"_s, u"Mot de passe (couture2024 par défaut)."_s, u"word"_s,
                                            u"couture2024"_s);
    const QCommandLineOption timeoutOption(u"timeout"_s, u"Attente maximale de chaque écran, en secondes (30)."_s,
                                           u"s"_s, u"30"_s);
    parser.addOptions({serverOption, userOption, passwordOption, timeoutOption});
    parser.addPositionalArgument(u"dossier"_s, u"Dossier où écrire les fichiers PNG."_s);
    // process() handles --help and unknown options itself.
    parser.process(application);

    bool timeoutOk = false;
    // "abc" fails the conversion; 0 and negative values are refused as well, and the help text is
    // printed.
    const int timeoutSeconds = parser.value(timeoutOption).toInt(&timeoutOk);
    if (parser.positionalArguments().size() != 1 || !timeoutOk || timeoutSeconds <= 0) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(serverOption)) {
        // StrictMode parsing plus the host check refuse any value without a host part.
        const QUrl server(parser.value(serverOption), QUrl::StrictMode);
        if (!server.isValid() || server.host().isEmpty()) {
            say(u"adresse de serveur invalide : « %1 »."_s.arg(parser.value(serverOption)));
            return 2;
        }
        api::setServerRoot(server);
    }
    const QDir folder(parser.positionalArguments().constFirst());
    // mkpath creates any missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder.absolutePath())) {
        say(u"impossible de créer le dossier « %1 »."_s.arg(folder.absolutePath()));
        return 1;
    }

    MyApp window;
    window.resize(windowSize);
    // The window is placed at the screen's origin at its fixed size before it is shown.
    window.move(0, 0);
    window.show();
    // The default 30 seconds become a 30000 ms timeout.
    Session session(window, folder, timeoutSeconds * 1000);
    return session.run(parser.value(userOption), parser.value(passwordOption)) ? 0 : 1;
}
