#!/usr/bin/python3
"""Writes tests/fixtures/recurrence/reference.txt: repeating events and their occurrences,
expanded by dateutil and placed on the clock by zoneinfo, for the calendar store's reference
test. See README.md beside this file for the format and the choices behind it."""

import argparse
import datetime as dt
import random
import sys
from dataclasses import dataclass, field
from pathlib import Path
from zoneinfo import ZoneInfo

from dateutil.rrule import rrulestr

SEED = 5545
CAP = 200  # occurrences listed per rule at most; the rest is cut off
HORIZON_YEARS = 40
RANDOM_RULES = 280
UTC = dt.timezone.utc

ZONES = ['America/New_York', 'Europe/Oslo', 'Europe/London', 'Australia/Sydney', 'Australia/Lord_Howe',
         'America/St_Johns', 'Asia/Kathmandu', 'Pacific/Apia', 'UTC']
FLOATING_ZONES = ['Australia/Sydney', 'America/New_York']
WEEKDAYS = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU']

# Local times that a clock change skips or repeats in each zone (some only in some years).
CHANGE_TIMES = {
    'America/New_York': ['01:30', '02:30', '02:00', '01:00'],
    'Europe/Oslo': ['02:30', '02:00', '02:59:59'],
    'Europe/London': ['01:30', '01:00'],
    'Australia/Sydney': ['02:30', '02:00', '02:45'],
    'Australia/Lord_Howe': ['01:45', '02:15', '02:00', '01:30'],
    'America/St_Johns': ['01:30', '02:30', '00:30', '23:30', '00:00:30'],
    'Asia/Kathmandu': ['00:00', '05:45'],
    'Pacific/Apia': ['03:30', '00:30', '23:30'],
    'UTC': ['00:00'],
}
PLAIN_TIMES = ['00:00', '07:15', '09:00', '12:00', '13:45', '18:30', '23:00', '23:59:30', '10:20:15']
TIMED_LENGTHS = [dt.timedelta(0), dt.timedelta(minutes=15), dt.timedelta(minutes=30), dt.timedelta(hours=1),
                 dt.timedelta(hours=1), dt.timedelta(minutes=90), dt.timedelta(hours=2), dt.timedelta(hours=8),
                 dt.timedelta(hours=24), dt.timedelta(hours=25), dt.timedelta(days=3, hours=2)]


@dataclass
class RuleCase:
    id: str
    zone: str  # the zone the times are read in (the floating zone for a floating rule)
    floating: bool
    all_day: bool
    seed: dt.datetime  # naive local; the first instance from here on is DTSTART
    rule: str  # RRULE text without COUNT or UNTIL
    count: int | None = None
    until: str | None = None  # UNTIL text: YYYYMMDDTHHMMSSZ, or YYYYMMDD for all-day
    length: dt.timedelta | int = dt.timedelta(hours=1)  # exact for timed rules, days for all-day
    end_local: dt.datetime | None = None  # instead of `length`: DTEND as local time (first pass)
    horizon_years: int = HORIZON_YEARS
    expect_first: list[str] = field(default_factory=list)  # recurrence ids the rule must start with
    expect_contains: list[str] = field(default_factory=list)  # recurrence ids that must be listed


def utc_of(naive: dt.datetime, zone: str) -> dt.datetime:
    # fold=0: a repeated time is its first pass, a skipped one is read with the offset before the gap.
    return naive.replace(tzinfo=ZoneInfo(zone), fold=0).astimezone(UTC)


def skipped(naive: dt.datetime, zone: str) -> bool:
    return utc_of(naive, zone).astimezone(ZoneInfo(zone)).replace(tzinfo=None) != naive


def repeated(naive: dt.datetime, zone: str) -> bool:
    later = naive.replace(tzinfo=ZoneInfo(zone), fold=1).astimezone(UTC)
    return not skipped(naive, zone) and utc_of(naive, zone) != later


def local_text(value) -> str:
    if isinstance(value, dt.datetime):
        return value.strftime('%Y%m%dT%H%M%S')
    return value.strftime('%Y%m%d')


def utc_text(value: dt.datetime) -> str:
    return value.astimezone(UTC).strftime('%Y%m%dT%H%M%SZ')


def midnight(day: dt.date) -> dt.datetime:
    return dt.datetime(day.year, day.month, day.day)


def parse_until(text: str, all_day: bool):
    if all_day:
        return dt.datetime.strptime(text, '%Y%m%d').date()
    return dt.datetime.strptime(text, '%Y%m%dT%H%M%SZ').replace(tzinfo=UTC)


def week1_start(year: int, wkst: int) -> dt.date:
    """The first day of week 1: the first week with at least four days in the year."""
    jan1 = dt.date(year, 1, 1)
    start = jan1 - dt.timedelta(days=(jan1.weekday() - wkst) % 7)
    return start if (start + dt.timedelta(days=3)).year == year else start + dt.timedelta(days=7)


def week_of(day: dt.date, wkst: int) -> tuple[int, int]:
    """The day's week number and the number of weeks of the year that week belongs to."""
    start = day - dt.timedelta(days=(day.weekday() - wkst) % 7)
    year = (start + dt.timedelta(days=3)).year
    first = week1_start(year, wkst)
    return (start - first).days // 7 + 1, (week1_start(year + 1, wkst) - first).days // 7


def weekno_instances(rule: str, seed: dt.datetime, until: dt.datetime) -> list[dt.datetime]:
    """A YEARLY rule with BYWEEKNO counted day by day: each year holds its days whose week
    number (in the year that week belongs to) is listed, so its first days can be the last
    week of the year before."""
    parts = dict(p.split('=') for p in rule.split(';'))
    assert parts['FREQ'] == 'YEARLY' and set(parts) <= {'FREQ', 'INTERVAL', 'BYWEEKNO', 'BYDAY', 'BYSETPOS', 'WKST'}
    wkst = WEEKDAYS.index(parts.get('WKST', 'MO'))
    weeks = [int(v) for v in parts['BYWEEKNO'].split(',')]
    days = {WEEKDAYS.index(d) for d in parts['BYDAY'].split(',')} if 'BYDAY' in parts else None
    positions = [int(v) for v in parts['BYSETPOS'].split(',')] if 'BYSETPOS' in parts else []
    out = []
    for year in range(seed.year, until.year + 1, int(parts.get('INTERVAL', 1))):
        chosen = []
        day = dt.date(year, 1, 1)
        while day.year == year:
            number, count = week_of(day, wkst)
            if any(w in (number, number - count - 1) for w in weeks) and (days is None or day.weekday() in days):
                chosen.append(day)
            day += dt.timedelta(days=1)
        if positions:
            chosen = sorted({chosen[p - 1 if p > 0 else p] for p in positions if abs(p) <= len(chosen)})
        out += [dt.datetime.combine(d, seed.time()) for d in chosen]
    return [i for i in out if seed <= i <= until]


def expand(rule_case: RuleCase) -> tuple[list[dt.datetime], dt.datetime]:
    """The rule's instances from the seed to a little past the horizon, in the rule's order."""
    horizon = dt.datetime(rule_case.seed.year + rule_case.horizon_years, rule_case.seed.month, 1)
    until = horizon + dt.timedelta(days=3)
    instances = list(rrulestr(rule_case.rule, dtstart=rule_case.seed).replace(until=until))
    if 'BYWEEKNO=' in rule_case.rule:
        # dateutil 2.8.2 counts the weeks of the year before from this year's length, so in some
        # years it puts 1-2 January in week 53 rather than 52. Those days aside (and before
        # BYSETPOS picks among the days) the two must agree.
        unpicked = ';'.join(p for p in rule_case.rule.split(';') if not p.startswith('BYSETPOS='))
        early = lambda i: i.month == 1 and i.day <= 3
        by_dateutil = [i for i in rrulestr(unpicked, dtstart=rule_case.seed).replace(until=until) if not early(i)]
        if by_dateutil != [i for i in weekno_instances(unpicked, rule_case.seed, until) if not early(i)]:
            raise SystemExit(f'{rule_case.id}: dateutil and the week count disagree beyond the first days of a year')
        instances = weekno_instances(rule_case.rule, rule_case.seed, until)
    return instances, horizon


@dataclass
class Table:
    header: str
    lines: list[str]
    occurrences: list  # (utc start, naive or date) pairs, for checks and counts


def build(rule_case: RuleCase) -> Table | None:
    naive, horizon = expand(rule_case)
    if not naive:
        return None
    dtstart = naive[0]
    if rule_case.count is not None:
        naive = naive[:rule_case.count]
    ends = rule_case.count is not None and len(naive) == rule_case.count
    if rule_case.all_day:
        instances = [(utc_of(n, rule_case.zone), n.date()) for n in naive]
    else:
        instances = [(utc_of(n, rule_case.zone), n) for n in naive]
    if rule_case.until is not None:
        until = parse_until(rule_case.until, rule_case.all_day)
        instances = [i for i in instances if (i[1] <= until if rule_case.all_day else i[0] <= until)]
        ends = ends or (midnight(until) < horizon if rule_case.all_day else until < utc_of(horizon, rule_case.zone))
    # The store lists occurrences by start instant; a skipped hour can put a later instance first.
    instances.sort(key=lambda i: (i[0], i[1]))
    if not instances or instances[0][1] != (dtstart.date() if rule_case.all_day else dtstart):
        raise SystemExit(f'{rule_case.id}: DTSTART {dtstart} is not the first occurrence')
    # The store takes the start as an instant, which cannot name a skipped local time.
    if skipped(midnight(dtstart.date()) if rule_case.all_day else dtstart, rule_case.zone):
        raise SystemExit(f'{rule_case.id}: DTSTART {dtstart} is skipped by a clock change')

    horizon_cut = utc_of(horizon, rule_case.zone)
    listed = [i for i in instances if i[0] < horizon_cut]
    cutoff = horizon_cut
    if len(listed) > CAP:
        keep = CAP
        while listed[keep - 1][0] == listed[keep][0]:
            keep -= 1
        if rule_case.all_day:
            cutoff = utc_of(midnight(listed[keep][1]), rule_case.zone)
        else:
            cutoff = listed[keep - 1][0] + (listed[keep][0] - listed[keep - 1][0]) / 2
            cutoff = cutoff.replace(microsecond=0)
        listed = listed[:keep]
    elif ends and len(listed) == len(instances):
        # The series ends before the horizon: a window reaching a while past it shows nothing more.
        if rule_case.all_day:
            cutoff = min(horizon_cut, utc_of(midnight(listed[-1][1] + dt.timedelta(days=400)), rule_case.zone))
        else:
            cutoff = min(horizon_cut, listed[-1][0] + dt.timedelta(days=400))
    assert all(i[0] < cutoff for i in listed)

    if rule_case.all_day:
        start_date = dtstart.date()
        end_date = start_date + dt.timedelta(days=rule_case.length)
        dtstart_text, dtend_text = local_text(start_date), local_text(end_date)
        dtstart_utc, dtend_utc = utc_of(midnight(start_date), rule_case.zone), utc_of(midnight(end_date), rule_case.zone)
        lines = [f'{local_text(d)} {local_text(d)} {local_text(d + dt.timedelta(days=rule_case.length))}' for _, d in listed]
    else:
        dtstart_utc = utc_of(dtstart, rule_case.zone)
        length = rule_case.length if rule_case.end_local is None else utc_of(rule_case.end_local, rule_case.zone) - dtstart_utc
        dtend_utc = dtstart_utc + length
        dtstart_text = local_text(dtstart)
        dtend_text = local_text(rule_case.end_local or dtend_utc.astimezone(ZoneInfo(rule_case.zone)).replace(tzinfo=None))
        lines = [f'{local_text(n)} {utc_text(u)} {utc_text(u + length)}' for u, n in listed]

    rrule = rule_case.rule
    if rule_case.count is not None:
        rrule += f';COUNT={rule_case.count}'
    if rule_case.until is not None:
        rrule += f';UNTIL={rule_case.until}'
    zone = f'floating:{rule_case.zone}' if rule_case.floating else rule_case.zone
    kind = 'allday' if rule_case.all_day else 'timed'
    header = (f'rule {rule_case.id} {zone} {kind} {dtstart_text} {dtend_text} {utc_text(dtstart_utc)} '
              f'{utc_text(dtend_utc)} {utc_text(cutoff)} {rrule}')
    ids = [line.split()[0] for line in lines]
    if rule_case.expect_first and ids[:len(rule_case.expect_first)] != rule_case.expect_first:
        raise SystemExit(f'{rule_case.id}: starts {ids[:len(rule_case.expect_first)]}, wanted {rule_case.expect_first}')
    for wanted in rule_case.expect_contains:
        if not any(i.startswith(wanted) for i in ids):
            raise SystemExit(f'{rule_case.id}: {wanted} is missing')
    return Table(header, lines, listed)


# --- Named rules ------------------------------------------------------------------------------

def at(text: str) -> dt.datetime:
    return dt.datetime.strptime(text, '%Y%m%dT%H%M%S') if 'T' in text else dt.datetime.strptime(text, '%Y%m%d')


def named_rules() -> list[RuleCase]:
    ny, oslo, sydney = 'America/New_York', 'Europe/Oslo', 'Australia/Sydney'
    rules = [
        # Week numbers: ISO weeks (WKST=MO), the first having at least four days of the year.
        RuleCase('weekno52-friday', oslo, False, False, at('20150101T100000'), 'FREQ=YEARLY;BYWEEKNO=52;BYDAY=FR',
             expect_contains=['20211231', '20151225']),
        RuleCase('weekno-last-sunday', ny, False, False, at('20100101T083000'), 'FREQ=YEARLY;BYWEEKNO=-1;BYDAY=SU',
             expect_contains=['20171231', '20210103']),
        RuleCase('weekno1-monday', 'Europe/London', False, False, at('20100101T090000'), 'FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO',
             expect_contains=['20191230', '20141229', '20241230']),
        RuleCase('weekno20-week', sydney, False, False, at('19980101T120000'), 'FREQ=YEARLY;BYWEEKNO=20',
             expect_first=['19980511T120000', '19980512T120000']),
        RuleCase('weekno53-sunday-wkst', 'UTC', False, False, at('19950101T060000'),
             'FREQ=YEARLY;BYWEEKNO=53;BYDAY=SU;WKST=SU', horizon_years=40),
        RuleCase('weekly-setpos2', ny, False, False, at('20240101T090000'), 'FREQ=WEEKLY;BYDAY=MO,WE,FR;BYSETPOS=2',
             count=30, expect_first=['20240103T090000', '20240110T090000']),
        RuleCase('weekly-setpos-last-wkst-su', oslo, False, False, at('20231231T180000'),
             'FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU,SA;BYSETPOS=-1;WKST=SU', expect_first=['20240106T180000']),
        RuleCase('daily-last-monthday', ny, False, False, at('20240115T070000'), 'FREQ=DAILY;BYMONTHDAY=-1',
             expect_first=['20240131T070000', '20240229T070000']),
        RuleCase('yearly-monthday1', oslo, False, False, at('20240101T090000'), 'FREQ=YEARLY;BYMONTHDAY=1', count=30,
             expect_first=['20240101T090000', '20240201T090000', '20240301T090000']),
        RuleCase('yearly-monthday-last', 'Australia/Lord_Howe', False, False, at('20300101T014500'),
             'FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=4,10'),
        RuleCase('ny-monday-past-2038', ny, False, False, at('20370105T090000'), 'FREQ=WEEKLY;BYDAY=MO',
             horizon_years=4, expect_contains=['20380118T090000', '20400102T090000']),
        RuleCase('ny-monthly-sunday-2040s', ny, False, False, at('20360101T013000'), 'FREQ=MONTHLY;BYDAY=1SU,2SU',
             horizon_years=30),
        RuleCase('ny-daily-0230-spring', ny, False, False, at('20240308T023000'), 'FREQ=DAILY', count=5),
        RuleCase('ny-daily-0130-fall', ny, False, False, at('20241101T013000'), 'FREQ=DAILY', count=5),
        RuleCase('ny-0030-0130-fall', ny, False, False, at('20241103T003000'), 'FREQ=DAILY', count=3,
             end_local=at('20241103T013000')),
        RuleCase('ny-0130-0230-fall', ny, False, False, at('20241103T013000'), 'FREQ=DAILY', count=3,
             end_local=at('20241103T023000')),
        RuleCase('ny-sunday-0230-years', ny, False, False, at('19900101T023000'), 'FREQ=YEARLY;BYMONTH=3;BYDAY=2SU',
             horizon_years=40, expect_contains=['20070311T023000', '20290311T023000']),
        RuleCase('oslo-sunday-0230-years', oslo, False, False, at('19950601T023000'),
             'FREQ=YEARLY;BYMONTH=3,10;BYDAY=-1SU', horizon_years=40, expect_first=['19951029T023000']),
        RuleCase('floating-sydney-april', sydney, True, False, at('20240405T023000'), 'FREQ=DAILY', count=6),
        RuleCase('floating-sydney-april-years', sydney, True, False, at('20080101T023000'),
             'FREQ=YEARLY;BYMONTH=4,10;BYDAY=1SU', horizon_years=40),
        RuleCase('floating-ny-november', ny, True, False, at('20241101T013000'), 'FREQ=DAILY', count=5),
        RuleCase('floating-ny-march-weekly', ny, True, False, at('20240303T023000'), 'FREQ=WEEKLY', count=4),
        RuleCase('lordhowe-half-hour', 'Australia/Lord_Howe', False, False, at('20240331T000000'),
             'FREQ=WEEKLY;BYDAY=SU', count=60, length=dt.timedelta(hours=3)),
        RuleCase('stjohns-midnight-changes', 'America/St_Johns', False, False, at('20050410T003000'),
             'FREQ=MONTHLY;BYMONTH=4,10,11;BYDAY=1SU,-1SU', horizon_years=8, expect_first=['20050424T003000']),
        RuleCase('kathmandu-1986', 'Asia/Kathmandu', False, False, at('19851225T000000'), 'FREQ=DAILY;INTERVAL=3',
             count=20),
        RuleCase('apia-dateline', 'Pacific/Apia', False, False, at('20111226T090000'), 'FREQ=DAILY', count=10),
        RuleCase('apia-dateline-allday', 'Pacific/Apia', False, True, at('20111227'), 'FREQ=DAILY', count=8, length=1),
        RuleCase('apia-weekly', 'Pacific/Apia', False, False, at('20110901T033000'), 'FREQ=WEEKLY;BYDAY=SU',
             until='20130101T000000Z'),
        RuleCase('leap-day-yearly', 'Europe/London', False, False, at('19960229T120000'), 'FREQ=YEARLY',
             expect_first=['19960229T120000', '20000229T120000']),
        RuleCase('monthly-31st', ny, False, False, at('20300131T230000'), 'FREQ=MONTHLY',
             expect_first=['20300131T230000', '20300331T230000']),
        # All-day series, ended by a DATE.
        RuleCase('allday-weekly-until-date', ny, True, True, at('20240106'), 'FREQ=WEEKLY;BYDAY=SA', until='20240330',
             length=1, expect_contains=['20240330']),
        RuleCase('allday-weekly-until-date-syd', sydney, True, True, at('20240106'), 'FREQ=WEEKLY;BYDAY=SA',
             until='20240330', length=1, expect_contains=['20240330']),
        RuleCase('allday-monthly-until-date', oslo, False, True, at('20300101'), 'FREQ=MONTHLY;BYMONTHDAY=31',
             until='20401231', length=2, expect_contains=['20401231']),
        RuleCase('allday-daily-until-between', 'America/St_Johns', False, True, at('20111101'), 'FREQ=DAILY;INTERVAL=4',
             until='20111124', length=1),
        RuleCase('allday-yearly-leap', 'UTC', False, True, at('20000229'), 'FREQ=YEARLY', until='20480229', length=1),
        RuleCase('allday-ny-week', ny, False, True, at('20391027'), 'FREQ=YEARLY;BYMONTH=11;BYDAY=1SU', length=7,
             until='20601106'),
        RuleCase('allday-sydney-dst', sydney, False, True, at('20240101'), 'FREQ=MONTHLY;BYMONTH=4,10;BYDAY=1SU',
             length=1),
    ]
    return rules


def rfc_rules() -> list[RuleCase]:
    """RFC 5545 section 3.8.5.3 examples that use only our rule parts, at 09:00 New York."""
    examples = [
        ('daily-count', '19970902', 'FREQ=DAILY', 10, None, []),
        ('daily-until', '19970902', 'FREQ=DAILY', None, '19971224T000000Z', []),
        ('every-other-day', '19970902', 'FREQ=DAILY;INTERVAL=2', None, None, []),
        ('every-10-days', '19970902', 'FREQ=DAILY;INTERVAL=10', 5, None, ['19970902', '19970912', '19970922', '19971002']),
        ('january-yearly', '19980101', 'FREQ=YEARLY;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA', None, '20000131T140000Z', []),
        ('january-daily', '19980101', 'FREQ=DAILY;BYMONTH=1', None, '20000131T140000Z', []),
        ('weekly-count', '19970902', 'FREQ=WEEKLY', 10, None, []),
        ('weekly-until', '19970902', 'FREQ=WEEKLY', None, '19971224T000000Z', []),
        ('every-other-week', '19970902', 'FREQ=WEEKLY;INTERVAL=2;WKST=SU', None, None, []),
        ('tue-thu-until', '19970902', 'FREQ=WEEKLY;WKST=SU;BYDAY=TU,TH', None, '19971007T000000Z', []),
        ('tue-thu-count', '19970902', 'FREQ=WEEKLY;WKST=SU;BYDAY=TU,TH', 10, None, []),
        ('mon-wed-fri-biweekly', '19970901', 'FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=MO,WE,FR', None, '19971224T000000Z',
         ['19970901', '19970903', '19970905', '19970915']),
        ('tue-thu-biweekly', '19970902', 'FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH', 8, None,
         ['19970902', '19970904', '19970916', '19970918']),
        ('first-friday', '19970905', 'FREQ=MONTHLY;BYDAY=1FR', 10, None, ['19970905', '19971003', '19971107']),
        ('first-friday-until', '19970905', 'FREQ=MONTHLY;BYDAY=1FR', None, '19971224T000000Z', []),
        ('first-last-sunday', '19970907', 'FREQ=MONTHLY;INTERVAL=2;BYDAY=1SU,-1SU', 10, None,
         ['19970907', '19970928', '19971102', '19971130', '19980104']),
        ('second-last-monday', '19970922', 'FREQ=MONTHLY;BYDAY=-2MO', 6, None, ['19970922', '19971020', '19971117']),
        ('third-last-day', '19970928', 'FREQ=MONTHLY;BYMONTHDAY=-3', None, None, ['19970928', '19971029', '19971128']),
        ('2nd-and-15th', '19970902', 'FREQ=MONTHLY;BYMONTHDAY=2,15', 10, None, ['19970902', '19970915', '19971002']),
        ('first-and-last-day', '19970930', 'FREQ=MONTHLY;BYMONTHDAY=1,-1', 10, None, ['19970930', '19971001', '19971031']),
        ('every-18-months', '19970910', 'FREQ=MONTHLY;INTERVAL=18;BYMONTHDAY=10,11,12,13,14,15', 10, None,
         ['19970910', '19970911', '19970912', '19970913', '19970914', '19970915', '19990310']),
        ('tuesdays-other-month', '19970902', 'FREQ=MONTHLY;INTERVAL=2;BYDAY=TU', None, None, ['19970902', '19970909']),
        ('june-july', '19970610', 'FREQ=YEARLY;BYMONTH=6,7', 10, None, ['19970610', '19970710', '19980610']),
        ('jan-feb-mar-biyearly', '19970310', 'FREQ=YEARLY;INTERVAL=2;BYMONTH=1,2,3', 10, None,
         ['19970310', '19990110', '19990210', '19990310']),
        ('yeardays-every-3-years', '19970101', 'FREQ=YEARLY;INTERVAL=3;BYYEARDAY=1,100,200', 10, None,
         ['19970101', '19970410', '19970719', '20000101', '20000409', '20000718']),
        ('20th-monday', '19970519', 'FREQ=YEARLY;BYDAY=20MO', None, None, ['19970519', '19980518', '19990517']),
        ('weekno20-monday', '19970512', 'FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO', None, None,
         ['19970512', '19980511', '19990517']),
        ('march-thursdays', '19970313', 'FREQ=YEARLY;BYMONTH=3;BYDAY=TH', None, None, ['19970313', '19970320']),
        ('summer-thursdays', '19970605', 'FREQ=YEARLY;BYDAY=TH;BYMONTH=6,7,8', None, None, ['19970605', '19970612']),
        # The RFC's own start is not an instance (it excludes it); ours is the first Friday 13th.
        ('friday-13th', '19970902', 'FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13', None, None,
         ['19980213', '19980313', '19981113', '19990813', '20001013']),
        ('first-saturday-after-sunday', '19970913', 'FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13', None, None,
         ['19970913', '19971011', '19971108']),
        ('election-day', '19961105', 'FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8', None,
         None, ['19961105', '20001107', '20041102']),
        ('third-tue-wed-thu', '19970904', 'FREQ=MONTHLY;BYDAY=TU,WE,TH;BYSETPOS=3', 3, None,
         ['19970904', '19971007', '19971106']),
        ('second-last-workday', '19970929', 'FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2', None, None,
         ['19970929', '19971030', '19971127', '19971230']),
        ('15th-and-30th', '20070115', 'FREQ=MONTHLY;BYMONTHDAY=15,30', 5, None,
         ['20070115', '20070130', '20070215', '20070315', '20070330']),
        ('wkst-monday', '19970805', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=MO', 4, None,
         ['19970805', '19970810', '19970819', '19970824']),
        ('wkst-sunday', '19970805', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU', 4, None,
         ['19970805', '19970817', '19970819', '19970831']),
    ]
    out = []
    for name, start, rule, count, until, first in examples:
        rule_case = RuleCase(f'rfc-{name}', 'America/New_York', False, False, at(start + 'T090000'), rule, count=count,
                    until=until, expect_first=[d + 'T090000' for d in first])
        out.append(rule_case)
    return out


# --- Random rules -----------------------------------------------------------------------------

def pick_days(rng: random.Random, low: int, high: int) -> list[str]:
    days = rng.sample(WEEKDAYS, rng.randint(low, high))
    if 'SU' not in days and rng.random() < 0.3:
        days[0] = 'SU'  # clocks change on Sundays
    return sorted(days, key=WEEKDAYS.index)


def pick_numbers(rng: random.Random, count: int, biggest: int, favourites: list[int]) -> list[int]:
    values = set()
    while len(values) < count:
        if rng.random() < 0.5:
            values.add(rng.choice(favourites))
        else:
            values.add(rng.randint(1, biggest) * rng.choice([1, 1, -1]))
    return sorted(values)


def join(values) -> str:
    return ','.join(str(v) for v in values)


def random_parts(rng: random.Random, freq: str) -> tuple[list[str], bool]:
    """Rule parts and whether they fix the days (the seed then sits at the start of a period)."""
    parts = [f'FREQ={freq}']
    fixes_days = False
    set_size = 0  # instances per period, when BYSETPOS may pick among them
    if freq == 'DAILY':
        interval = rng.choice([1, 1, 2, 3, 7, 10, 15, 30, 45, 90, 100, 365])
        if rng.random() < 0.3:
            parts.append('BYDAY=' + join(pick_days(rng, 1, 3)))
        if rng.random() < 0.3:
            parts.append('BYMONTH=' + join(sorted(rng.sample(range(1, 13), rng.randint(1, 4)))))
        if rng.random() < 0.25:
            parts.append('BYMONTHDAY=' + join(pick_numbers(rng, rng.randint(1, 3), 31, [1, -1, 29, 30, 31])))
        if len(parts) > 1 and rng.random() < 0.1:
            parts.append('BYSETPOS=' + rng.choice(['1', '-1']))
    elif freq == 'WEEKLY':
        interval = rng.choice([1, 1, 2, 3, 4, 6, 8, 13, 26, 52])
        if rng.random() < 0.7:
            days = pick_days(rng, 1, 4)
            parts.append('BYDAY=' + join(days))
            fixes_days, set_size = True, len(days)
        if rng.random() < 0.2:
            parts.append('BYMONTH=' + join(sorted(rng.sample(range(1, 13), rng.randint(2, 6)))))
    elif freq == 'MONTHLY':
        interval = rng.choice([1, 1, 1, 2, 3, 4, 6, 12, 18, 25])
        kind = rng.choice(['seed', 'monthday', 'monthday', 'nth', 'nth', 'nth', 'days', 'days-monthday'])
        if kind == 'monthday':
            parts.append('BYMONTHDAY=' + join(pick_numbers(rng, rng.randint(1, 3), 31, [1, -1, 15, 29, 30, 31])))
        elif kind == 'nth':
            picks = {f'{rng.choice([1, 1, 2, -1, -1, 3, 4, 5, -5, -2])}{rng.choice(WEEKDAYS + ["SU"] * 3)}'
                     for _ in range(rng.randint(1, 2))}
            parts.append('BYDAY=' + join(sorted(picks)))
        elif kind == 'days':
            days = pick_days(rng, 1, 5)
            parts.append('BYDAY=' + join(days))
            set_size = 4 * len(days)
        elif kind == 'days-monthday':
            parts.append('BYDAY=' + join(pick_days(rng, 1, 2)))
            parts.append('BYMONTHDAY=' + join(pick_numbers(rng, rng.randint(1, 7), 31, [13, 1, -1])))
        fixes_days = kind != 'seed'
        if rng.random() < 0.2:
            parts.append('BYMONTH=' + join(sorted(rng.sample(range(1, 13), rng.randint(1, 6)))))
    else:
        interval = rng.choice([1, 1, 1, 1, 2, 3, 4, 5])
        kind = rng.choice(['seed', 'month', 'month-monthday', 'month-nth', 'month-nth', 'month-days', 'yearday',
                           'weekno', 'weekno', 'monthday', 'nth', 'yearday-month'])
        months = sorted(rng.sample(range(1, 13), rng.randint(1, 3)))
        if kind.startswith('month') and kind != 'monthday':
            parts.append('BYMONTH=' + join(months))
        if kind == 'month-monthday':
            parts.append('BYMONTHDAY=' + join(pick_numbers(rng, rng.randint(1, 2), 31, [1, -1, 29, 31])))
        elif kind == 'month-nth':
            picks = {f'{rng.choice([1, 2, -1, -1, 4, 5])}{rng.choice(WEEKDAYS + ["SU"] * 4)}'
                     for _ in range(rng.randint(1, 2))}
            parts.append('BYDAY=' + join(sorted(picks)))
        elif kind == 'month-days':
            days = pick_days(rng, 1, 3)
            parts.append('BYDAY=' + join(days))
            set_size = 4 * len(days) * len(months)
        elif kind == 'yearday':
            parts.append('BYYEARDAY=' + join(pick_numbers(rng, rng.randint(1, 3), 366, [1, -1, 60, 366, -366, 100])))
        elif kind == 'yearday-month':
            parts.append('BYYEARDAY=' + join(pick_numbers(rng, rng.randint(2, 6), 366, [59, 60, 61, -306, 300])))
            parts.append('BYMONTH=' + join(months))
        elif kind == 'weekno':
            parts.append('BYWEEKNO=' + join(pick_numbers(rng, rng.randint(1, 2), 51, [1, 52, 53, -1, 2, 26])))
            if rng.random() < 0.8:
                days = pick_days(rng, 1, 3)
                parts.append('BYDAY=' + join(days))
                set_size = len(days)
            else:
                set_size = 7
        elif kind == 'monthday':
            parts.append('BYMONTHDAY=' + join(pick_numbers(rng, rng.randint(1, 2), 31, [1, -1, 31, 30])))
        elif kind == 'nth':
            picks = {f'{rng.choice([1, 1, -1, 20, -20, 53, -53, 52, 26])}{rng.choice(WEEKDAYS)}'
                     for _ in range(rng.randint(1, 2))}
            parts.append('BYDAY=' + join(sorted(picks)))
        fixes_days = kind not in ('seed', 'month')
    if set_size >= 2 and rng.random() < 0.35:
        parts.append('BYSETPOS=' + join(pick_numbers(rng, rng.randint(1, 2), min(set_size, 4), [1, -1, 2])))
    if interval != 1:
        parts.insert(1, f'INTERVAL={interval}')
    if freq in ('WEEKLY', 'YEARLY') and rng.random() < 0.3:
        parts.append('WKST=' + rng.choice(WEEKDAYS))
    return parts, fixes_days


def period_start(freq: str, day: dt.date, wkst: str) -> dt.date:
    if freq == 'YEARLY':
        return day.replace(month=1, day=1)
    if freq == 'MONTHLY':
        return day.replace(day=1)
    if freq == 'WEEKLY':
        return day - dt.timedelta(days=(day.weekday() - WEEKDAYS.index(wkst)) % 7)
    return day


def random_time(rng: random.Random, zone: str) -> dt.time:
    text = rng.choice(CHANGE_TIMES[zone] if rng.random() < 0.5 else PLAIN_TIMES)
    return dt.time.fromisoformat(text)


def random_case(rng: random.Random, number: int) -> RuleCase | None:
    freq = rng.choice(['DAILY', 'WEEKLY', 'WEEKLY', 'MONTHLY', 'MONTHLY', 'YEARLY', 'YEARLY'])
    parts, fixes_days = random_parts(rng, freq)
    rule = ';'.join(parts)
    all_day = rng.random() < 0.15
    floating = rng.random() < 0.15
    zone = rng.choice(FLOATING_ZONES if floating else ZONES)
    # Many series start late, so that much of the table lies past 2038.
    year = rng.randint(1990, 2045) if rng.random() < 0.6 else rng.randint(2030, 2045)
    day = dt.date(year, 1, 1) + dt.timedelta(days=rng.randrange(365))
    if fixes_days:
        wkst = next((p[5:] for p in parts if p.startswith('WKST=')), 'MO')
        day = period_start(freq, day, wkst)
    time = dt.time(0) if all_day else random_time(rng, zone)
    seed = dt.datetime.combine(day, time)
    length = rng.choice([1, 1, 1, 1, 2, 3, 7]) if all_day else rng.choice(TIMED_LENGTHS)
    rule_case = RuleCase(f'random-{number:03d}', zone, floating, all_day, seed, rule, length=length)
    naive, horizon = expand(rule_case)
    if not naive or skipped(midnight(naive[0].date()) if all_day else naive[0], zone):
        return None
    # A dense series without an end fills every other rule's windows with occurrences the test
    # throws away, and its own listing stops early at the cap anyway: few of them go unended.
    dense = len(naive) > CAP and naive[CAP] - naive[0] < dt.timedelta(days=10 * 366)
    end = rng.random() * (0.95 if dense else 1)
    if end < 0.3:
        rule_case.count = rng.choice([1, 2, 3, 5, 10, 13, 25, 50, 100, 150, 400])
    elif end < (0.9 if dense else 0.6):
        # UNTIL on an instance (inclusive) or between two.
        k = min(len(naive) - 1, int(rng.triangular(0, CAP if dense else len(naive) - 1, 0)))
        if all_day:
            until = naive[k].date() + dt.timedelta(days=rng.choice([0, 0, 1, 2]))
            rule_case.until = local_text(until)
        else:
            until = utc_of(naive[k], zone)
            if rng.random() < 0.5:
                until += dt.timedelta(seconds=rng.randint(1, 86400 * 3))
            rule_case.until = utc_text(until)
    return rule_case


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    root = Path(__file__).resolve().parents[2]
    parser.add_argument('--out', type=Path, default=root / 'tests/fixtures/recurrence/reference.txt')
    args = parser.parse_args()

    rule_cases = named_rules() + rfc_rules()
    rng = random.Random(SEED)
    number = 0
    while number < RANDOM_RULES:
        rule_case = random_case(rng, number + 1)
        if rule_case is not None:
            rule_cases.append(rule_case)
            number += 1

    tables = []
    for rule_case in rule_cases:
        table = build(rule_case)
        if table is None:
            raise SystemExit(f'{rule_case.id}: no occurrences')
        tables.append((rule_case, table))

    occurrences = sum(len(t.lines) for _, t in tables)
    late = sum(1 for _, t in tables for u, _ in t.occurrences if u.year > 2038)
    timed = [(n, rule_case.zone) for rule_case, t in tables if not rule_case.all_day for _, n in t.occurrences]
    gaps = sum(1 for n, zone in timed if skipped(n, zone))
    folds = sum(1 for n, zone in timed if repeated(n, zone))
    tzversion = Path('/usr/share/zoneinfo/tzdata.zi').read_text().splitlines()[0].removeprefix('# version ')
    out = [
        '# Repeating events and their occurrences, expanded by dateutil and zoneinfo.',
        '# Made by tools/recurrence-reference/make_reference.py; do not edit by hand.',
        f'# tz database {tzversion}; {len(tables)} rules, {occurrences} occurrences: {late} after 2038,',
        f'# {gaps} at a local time a clock change skips, {folds} at one it repeats.',
        '#',
        '# rule <id> <zone | floating:zone> <timed | allday> <dtstart> <dtend> <dtstart utc> <dtend utc> <cutoff utc> <rrule>',
        '#   dtstart, dtend: local YYYYMMDDTHHMMSS (YYYYMMDD all-day); the utc forms are the exact instants.',
        '#   Listed are all occurrences that start before the cutoff, ordered by start.',
        '# <recurrence id, local> <start> <end>',
        '#   timed: start and end YYYYMMDDTHHMMSSZ; all-day: local dates, end exclusive.',
    ]
    for rule_case, table in tables:
        out.append('')
        out.append(table.header)
        out.extend(table.lines)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text('\n'.join(out) + '\n')
    size = args.out.stat().st_size
    print(f'{args.out}: {len(tables)} rules, {occurrences} occurrences ({late} after 2038, {gaps} skipped '
          f'and {folds} repeated local times), {size} bytes')
    return 0


if __name__ == '__main__':
    sys.exit(main())
