#pragma once

// The five programs' setting tables, each over a Settings value of its own, with no window: what
// the table tests press keys on. Made afresh for each case (the tables point into the values).
#include "BecquinSettings.h"
#include "KestalinSettings.h"
#include "NuvaroSettings.h"
#include "OrsinekSettings.h"
#include "ParvissaSettings.h"

#include <map>
#include <string>

struct ProgramTables {
    orsinek::Settings orsinek;
    parvissa::Settings parvissa;
    nuvaro::Settings nuvaro;
    becquin::WaterState becquin;
    kestalin::FocusState kestalin;
    std::map<std::string, skeleton::SettingTable> tables;

    ProgramTables()
    {
        tables.emplace("orsinek", orsinek::MakeSettingTable(orsinek));
        tables.emplace("parvissa", parvissa::MakeSettingTable(parvissa));
        tables.emplace("nuvaro", nuvaro::MakeSettingTable(nuvaro));
        tables.emplace("becquin", becquin::MakeSettingTable(becquin));
        tables.emplace("kestalin", kestalin::MakeSettingTable(kestalin));
    }
    ProgramTables(const ProgramTables&) = delete;
    ProgramTables& operator=(const ProgramTables&) = delete;

    const skeleton::SettingTable& Of(const std::string& program) const { return tables.at(program); }
};

// The key KeyName names so ("keypad 7", "E", "Space").
SDLKey KeyNamed(const std::string& name);

// A field of one program's settings as a case names it ("orsinek factor"), written as a case
// expects it: a number with 9 significant digits (enough for every float bit for bit), a flag
// as "on" or "off", an index as itself.
std::string FieldValue(const ProgramTables& programs, const std::string& field);
