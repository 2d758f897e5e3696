<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en">
<context>
    <name>NavigationBar</name>
    <message>
        <source>服务与条款</source>
        <translation>Service and Terms</translation>
    </message>
</context>
</TS>