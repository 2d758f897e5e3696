<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CloudConnectionPolicy</name>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="51"/>
        <source>Invalid address: %1</source>
        <translation>无效的地址：%1</translation>
    </message>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="58"/>
        <source>Refused plain http to %1: only https is allowed outside this computer</source>
        <translation>已拒绝以明文 http 访问 %1：本机以外只允许 https</translation>
    </message>
    <message>
        <location filename="../cloud/CloudConnectionPolicy.cpp" line="61"/>
        <source>Refused address %1: only https and http are fetched</source>
        <translation>已拒绝地址 %1：只下载 https 和 http 地址</translation>
    </message>
</context>
</TS>
