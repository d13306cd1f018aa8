@echo off
rem Removes the skin engine's registration; the program then keeps its plain look.
regsvr32 /u "%~dp0SkinEngine.dll"
