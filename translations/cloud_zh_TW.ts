<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CloudConnectionPolicy</name>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="51"/>
        <source>Invalid address: %1</source>
        <translation>無效的位址：%1</translation>
    </message>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="58"/>
        <source>Refused plain http to %1: only https is allowed outside this computer</source>
        <translation>已拒絕以明文 http 存取 %1：本機以外只允許 https</translation>
    </message>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="61"/>
        <source>Refused address %1: only https and http are fetched</source>
        <translation>已拒絕位址 %1：只下載 https 和 http 位址</translation>
    </message>
</context>
</TS>
