<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>InstallationSettings</name>
    <message>
        <location filename="../app/InstallationSettings.cpp" line="63"/>
        <source>The setting [%1] %2 is missing in %3. Ask your administrator to add it.</source>
        <translation>%3 中缺少設定 [%1] %2，請聯絡管理員新增。</translation>
    </message>
</context>
</TS>
