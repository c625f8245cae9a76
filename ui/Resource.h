// Resource and control ids of Zelvon.
#pragma once

#include "AfxDefs.h"

// Dialog templates for the About box and the tank form, built in ZelvonResources.cpp under these
// ids.
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_MY_FORM = 101;
// Key of the main frame's menu, accelerators, tool bar, tool bar bitmap, icon and title string.
inline constexpr UINT IDR_MAINFRAME = 128;
// Key of the tank document type: its descriptive string, menu and icon.
inline constexpr UINT IDR_MYTYPE = 129;

// Controls of the tank form.
inline constexpr int IDC_NAME = 1000;
inline constexpr int IDC_SHAPE = 1003;
inline constexpr int IDC_STEP_KIND = 1004;
inline constexpr int IDC_QUERY_KIND = 1005;
// Each value edit (length, diameter, density, step, query value) has its unit combo box at the
// next id, e.g. 1008 and 1009.
inline constexpr int IDC_LENGTH = 1008;
inline constexpr int IDC_LENGTH_UNIT = 1009;
inline constexpr int IDC_DIAMETER = 1010;
inline constexpr int IDC_DIAMETER_UNIT = 1011;
inline constexpr int IDC_DENSITY = 1012;
inline constexpr int IDC_DENSITY_UNIT = 1013;
inline constexpr int IDC_STEP = 1014;
inline constexpr int IDC_STEP_UNIT = 1015;
inline constexpr int IDC_RESULT_HEIGHT = 1016;
inline constexpr int IDC_RESULT_VOLUME = 1017;
inline constexpr int IDC_RESULT_MASS = 1018;
inline constexpr int IDC_LIST = 1019;
inline constexpr int IDC_QUERY_VALUE = 1020;
inline constexpr int IDC_QUERY_UNIT = 1021;
inline constexpr int IDC_CALCULATE = 1022;
inline constexpr int IDC_QUERY = 1023;

// Commands of the program.
inline constexpr UINT ID_FILE_SAVE_TEXT = 32771;
