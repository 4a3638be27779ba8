/*
 * Builds the list answers as JSON text, every field taken from fixed name, method and month tables
 * and from the index of each entry, so each run dumps the same bytes. employeesAnswer() nests the
 * payments that payment() makes for each employee, and payment() writes its dates through day().
 * Keys are kept in the order they are set (nlohmann ordered_json), so the order of the assignments
 * is the field order of the dump.
 */
#include "screen_answers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string_view>

namespace benchdata {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 12> firstNames{"Akossiwa", "Kofi",   "Ama",    "Yao",  "Élodie", "Kossi",
                                                      "Afi",      "Komlan", "Mawuli", "Sena", "Dzifa",  "Edem"};
constexpr std::array<std::string_view, 10> lastNames{"Mensah", "Agbeko",  "Kpodar", "Adjovi",  "Amegah",
                                                     "Lawson", "Tchalla", "Dossou", "Gbeasor", "Koffi"};
constexpr std::array<std::string_view, 4> methods{"Espèce", "Flooz", "Mixx By Yas", "Virement bancaire"};
constexpr std::array<std::string_view, 12> months{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

// Uses 28-day months and 336-day years, so every date is valid. For example, 700 gives year 2000 +
// 2, month 25 % 12 + 1 = 2 and day 1, so "01/02/2002".
std::string day(int dayNumber)
{
    // dd/MM/yyyy over the years, as the pay entry writes it.
    const int year = 2000 + dayNumber / 336;
    const int month = dayNumber / 28 % 12 + 1;
    const int dayOfMonth = dayNumber % 28 + 1;
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", dayOfMonth, month, year);
    return text;
}

Json payment(int index, int employee)
{
    // Ranges from 60 000 to 100 000 in steps of 5 000, repeating every nine payments.
    const int amount = 60'000 + (index % 9) * 5'000;
    // Ranges over 0–19. Of the twenty values, 0–13 are paid at once, 14–17 are paid in
    // instalments, 18 is pending and 19 is unpaid. For example, index 2 of employee 1 gives 15,
    // which means three instalments.
    const int kind = (index * 7 + employee) % 20;
    Json pay;
    // Stays distinct across employees as long as an employee has fewer than 100 000 payments.
    pay["id"] = employee * 100'000 + index;
    pay["type"] = "expense";
    pay["related_type"] = "employee";
    pay["related_id"] = employee;
    pay["category"] = "salary";
    pay["amount"] = std::to_string(amount) + ".00";
    pay["currency"] = "XOF";
    pay["payment_method"] = std::string(methods[std::size_t(index) % methods.size()]);
    // Gives one payment every seven days.
    pay["transaction_date"] = day(index * 7);
    // Every fifth payment (index 4, 9, …) has no note.
    if (index % 5 != 4)
        pay["notes"] = "Salaire de " + std::string(months[std::size_t(index) % months.size()]);
    Json instalments = Json::array();
    int paid = amount;
    if (kind < 14) { // paid at once
        pay["status"] = "paid";
        instalments.push_back({{"id", index * 4},
                               {"amount_paid", std::to_string(amount) + ".00"},
                               {"payment_date", day(index * 7)},
                               {"payment_method", "Espèce"}});
    } else if (kind < 18) { // in instalments, the last ones maybe still to come
        // Even kinds (14, 16) are paid in two parts and odd kinds (15, 17) in three. Only kind 17
        // stops at half the amount, so it is partially paid.
        const int parts = 2 + kind % 2;
        paid = kind == 17 ? amount / 2 : amount;
        pay["status"] = paid == amount ? "paid" : "partially_paid";
        // Each part is `paid / parts`, truncated, three days after the previous part, with the
        // method cycling from "Espèce".
        for (int part = 0; part < parts; ++part)
            instalments.push_back({{"id", index * 4 + part},
                                   {"amount_paid", std::to_string(paid / parts) + ".00"},
                                   {"payment_date", day(index * 7 + part * 3)},
                                   {"payment_method", std::string(methods[std::size_t(part) % methods.size()])}});
    } else {
        // Pending and unpaid payments keep an empty list of instalments and a paid amount of 0.00.
        paid = 0;
        pay["status"] = kind == 18 ? "pending" : "unpaid";
    }
    pay["paid_amount"] = std::to_string(paid) + ".00";
    pay["payments"] = std::move(instalments);
    return pay;
}

} // namespace

std::string employeesAnswer(const std::vector<int> &payCounts)
{
    Json employees = Json::array();
    for (std::size_t i = 0; i < payCounts.size(); ++i) {
        const int id = int(i) + 1;
        Json employee;
        employee["id"] = id;
        // Both names cycle with the same index, so the pairs repeat after 60 employees.
        employee["name"]
            = std::string(firstNames[i % firstNames.size()]) + " " + std::string(lastNames[i % lastNames.size()]);
        // The last group runs from 10 to 99.
        employee["phone"] = "+228 90 12 34 " + std::to_string(10 + id % 90);
        employee["email"] = "employe" + std::to_string(id) + "@atelier.tg";
        employee["address"] = "Lomé, Bè";
        employee["role"] = "Couturière";
        employee["type"] = "salary";
        employee["salary_rate"] = "75000.00";
        employee["payment_cycle"] = "monthly";
        employee["is_external"] = 0;
        employee["is_active"] = 1;
        Json pay = Json::array();
        for (int index = 0; index < payCounts[i]; ++index)
            pay.push_back(payment(index, id));
        employee["transactions"] = std::move(pay);
        employees.push_back(std::move(employee));
    }
    return Json{{"employees", std::move(employees)}}.dump();
}

std::string customersAnswer(int count)
{
    Json customers = Json::array();
    for (int i = 0; i < count; ++i) {
        Json customer;
        customer["id"] = i + 1;
        // The first name cycles every customer and the last name changes every twelve, giving 120
        // distinct names before they repeat.
        customer["name"] = std::string(firstNames[std::size_t(i) % firstNames.size()]) + " "
            + std::string(lastNames[std::size_t(i / 12) % lastNames.size()]);
        // Customers 0, 20, 40, … have no phone.
        if (i % 20 != 0) {
            char phone[24];
            // For example, i = 123 gives "+228 93 01 23".
            std::snprintf(phone, sizeof phone, "+228 9%d %02d %02d", i % 10, i / 100 % 100, i % 100);
            customer["phone"] = phone;
        }
        // Customers 3, 13, 23, … have a company.
        if (i % 10 == 3)
            customer["company"] = "Boutique Wax & Co";
        customer["address"] = "Lomé, Tokoin";
        Json profiles = Json::array();
        // Even customers have one measured person and odd customers have two.
        for (int p = 0; p < 1 + i % 2; ++p)
            profiles.push_back(
                {{"id", i * 2 + p}, {"name", p == 0 ? "Elle-même" : "Sa fille"}, {"measurements", Json::array()}});
        customer["measurement_profiles"] = std::move(profiles);
        Json transactions = Json::array();
        // Gives 0 to 3 transactions, rising with i % 4.
        for (int t = 0; t < i % 4; ++t)
            transactions.push_back({{"id", i * 4 + t},
                                    {"type", "income"},
                                    {"amount", "15000.00"},
                                    {"paid_amount", std::to_string(1000 + i % 7 * 500) + ".50"},
                                    {"status", "partially_paid"}});
        customer["transactions"] = std::move(transactions);
        customers.push_back(std::move(customer));
    }
    return Json{{"customers", std::move(customers)}}.dump();
}

} // namespace benchdata
