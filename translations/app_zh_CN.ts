<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>InstallationSettings</name>
    <message>
        <location filename="../app/InstallationSettings.cpp" line="63"/>
        <source>The setting [%1] %2 is missing in %3. Ask your administrator to add it.</source>
        <translation>%3 中缺少设置 [%1] %2，请联系管理员添加。</translation>
    </message>
</context>
</TS>
