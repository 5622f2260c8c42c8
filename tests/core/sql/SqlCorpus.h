/*
 * Holds a fixed table of labelled SQL samples and hands it out as a list of label and query pairs.
 * The samples mix constructs that are easy to damage when spacing changes: dollar quoting,
 * backslashes in strings, prefixed literals, operators of several characters, and line comments
 * right before a comma, parenthesis or semicolon. Nothing here parses or formats. A test loops
 * over the list, formats each query and compares the tokens before and after. No state is kept
 * between calls, so the order of use does not matter.
 */
#pragma once

// Realistic queries across dialects, for the test that formatting keeps every
// token. Kept out of the test source so its quotes and braces never meet moc.
#include <QList>
#include <QString>

#include <utility>

// Builds a new list on each call, so a caller may keep or change its copy. The label is a plain C
// string that fits the "%s" of a printf-style row name; it points to a string literal and so stays
// valid for the whole run. The function is inline so that several sources can include this header
// without a duplicate definition.
inline QList<std::pair<const char *, QString>> sqlCorpus()
{
    // The raw strings use the delimiter sql, so a query ends only at the sequence of closing
    // parenthesis, sql and double quote; quotes and parentheses in the SQL need no escaping.
    // Backslashes reach the formatter as written: \n in E'line one\nline two' is a backslash and
    // an n, not a line break, and 'C:\' ends in one backslash. Line breaks in the text are real
    // ones, and they matter, because they end the "--" comments. Keep labels distinct, since they
    // become the names of test rows.
    return {
        {"postgres: cte, window, json, casts", QStringLiteral(R"sql(with recent as (
  select o.id, o.customer_id, o.total::numeric(12,2) as total,
         row_number() over (partition by o.customer_id order by o.created_at desc) as rn
  from orders o
  where o.created_at >= now() - interval '30 days' -- last month only
    and o.meta->>'channel' ilike 'web%'
)
select c.name, r.total, c.tags @> array['vip']::text[] as vip
from recent r join customers c on c.id = r.customer_id
where r.rn = 1 and c.settings #>> '{notify,email}' = 'true'
order by r.total desc nulls last
limit 20 offset 40;)sql")},
        {"postgres: upsert with returning", QStringLiteral(R"sql(insert into inventory (sku, qty, note)
values ('A-1', 5, E'line one\nline two'), ('B-2', -3, 'it''s fine')
on conflict (sku) do update set qty = inventory.qty + excluded.qty,
  note = excluded.note -- keep the latest note
returning id, qty;)sql")},
        {"postgres: function with dollar quotes",
         QStringLiteral(R"sql(create or replace function touch() returns trigger as $body$
begin
  new.updated_at := now(); -- stamp it
  return new;
end;
$body$ language plpgsql;
select $$a 'quoted' -- not a comment$$ as txt, $1::int;)sql")},
        {"postgres: unicode and bit strings",
         QStringLiteral(R"sql(select U&'d\0061t\+000061' as word, B'1010' | b'0101' as bits,
  x'1F' as hex, U&"col" from "Mixed Case"."Table" where "a""b" = 1;)sql")},
        {"postgres: recursive tree", QStringLiteral(R"sql(with recursive tree(id, parent_id, depth) as (
  select id, parent_id, 0 from nodes where parent_id is null
  union all
  select n.id, n.parent_id, t.depth + 1 from nodes n inner join tree t on n.parent_id = t.id
)
select * from tree where depth between 1 and 3 and id <> 7 for update;)sql")},
        {"mysql: backticks and backslash escapes",
         QStringLiteral(R"sql(SELECT `u`.`id`, `u`.`name`, CONCAT(`u`.`first`, ' ', `u`.`last`) AS full_name
FROM `users` AS `u`
WHERE `u`.`bio` LIKE '%O\'Reilly%' AND `u`.`path` = 'C:\\temp\\' -- escaped backslashes
  AND `u`.`status` IN ('active', 'trial')
LIMIT 10, 20;)sql")},
        {"mysql: upsert", QStringLiteral(R"sql(INSERT INTO counters (name, hits) VALUES ('home', 1)
ON DUPLICATE KEY UPDATE hits = hits + VALUES(hits), updated = NOW();
UPDATE accounts SET balance = balance - 10.50, flagged = b'1' WHERE id = 42 AND balance >= 10.5;)sql")},
        {"sql server: brackets, national strings, paths",
         QStringLiteral(R"sql(DECLARE @name NVARCHAR(50) = N'Grüße';
SELECT TOP (10) [o].[OrderID], [o].[Total], N'Straße' AS street
FROM [dbo].[Orders] AS [o] WITH (NOLOCK)
WHERE [o].[Path] = 'C:\' AND [o].[Customer] = @name -- exact match
ORDER BY [o].[Total] DESC;)sql")},
        {"sql server: output clause", QStringLiteral(R"sql(UPDATE [dbo].[Stock] SET [Qty] = [Qty] - 1
OUTPUT inserted.[Id], deleted.[Qty] AS OldQty
WHERE [Sku] = N'X-1' AND [Folder] = 'D:\data\';)sql")},
        {"sqlite: blobs, strftime, upsert",
         QStringLiteral(R"sql(insert or replace into files(id, digest, created)
values (1, X'DEADBEEF', strftime('%Y-%m-%d %H:%M:%S', 'now'));
select id, hex(digest) from files where created > date('now', '-7 days') order by rowid;)sql")},
        {"oracle: q-quotes, binds, connect by",
         QStringLiteral(R"sql(select employee_id, last_name, level, q'[It's Bob's]' as note,
       nvl(commission_pct, 0) * :rate as bonus
from employees
start with manager_id is null
connect by prior employee_id = manager_id
order siblings by last_name;)sql")},
        {"comments after every kind of item", QStringLiteral(R"sql(create table accounts (
  id bigint primary key, -- surrogate key
  email varchar(255) not null /* unique below */,
  owner_id bigint references users(id) -- who owns it
);
select id -- primary key
, email -- login
from accounts
where active = 1 -- only active
;
select count(*) -- how many
from t)sql")},
        {"comment before a closing parenthesis and a dot",
         QStringLiteral(R"sql(select coalesce(a, b -- fallback
) as v, s -- schema next
.t from s -- the schema
.t;)sql")},
        {"analytics with case and filters",
         QStringLiteral(R"sql(select date_trunc('week', created_at) as week,
  count(*) filter (where status = 'paid') as paid,
  sum(case when amount > 100 then amount else 0 end) as big,
  avg(amount) over (order by date_trunc('week', created_at) rows between 3 preceding and current row) as moving
from payments
where created_at >= '2026-01-01' and (country = 'DE' or country = 'AT')
group by 1 having count(*) > 5 order by 1;)sql")},
        {"delete with subquery and exists",
         QStringLiteral(
             R"sql(delete from sessions s where not exists (select 1 from users u where u.id = s.user_id)
  and s.expires_at < current_timestamp - interval '1 day';)sql")},
    };
}
