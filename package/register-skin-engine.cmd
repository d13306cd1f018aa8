@echo off
rem Registers the skin engine that draws the program's skin (run as administrator).
regsvr32 "%~dp0SkinEngine.dll"
