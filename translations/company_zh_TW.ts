<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CompanyPage</name>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="65"/>
        <source>No more than 30 characters</source>
        <translation>不能超過30個字元</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="66"/>
        <source>Invalid characters</source>
        <translation>包含無效字元</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="67"/>
        <source>Timeout! Please check the network connection.</source>
        <translation>逾時！請檢查網路連線。</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="68"/>
        <source>Please enter the company name. Call the customer service if you forgot</source>
        <translation>請輸入公司名稱。如果忘記了，請聯絡客服</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="167"/>
        <source>Edit the company name</source>
        <translation>修改公司名稱</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="166"/>
        <source>Enter a company name </source>
        <translation>輸入公司名稱</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="192"/>
        <source>Enter company name please</source>
        <translation>請輸入公司名稱</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="227"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="235"/>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <location filename="../ui/company/CompanyPage.qml" line="248"/>
        <source>Verifying...</source>
        <translation>正在驗證...</translation>
    </message>
</context>
</TS>
