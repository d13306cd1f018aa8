#pragma once
// A small dialog template for the tests that need real dialog controls.

constexpr int kTestDialog = 100;
constexpr int kTestUninstall = 1001;
constexpr int kTestUntranslated = 1002;
constexpr int kTestEscaped = 1003;
constexpr int kTestEmpty = 1004;
constexpr int kTestGroup = 1005;
